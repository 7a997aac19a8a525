// Times the layout and drawing of a 1280 by 800 window holding a four-column
// list, a text editor with 2,000 lines and 40 buttons: the full layout and
// redraw, and the redraw after one list row changes, for lists of 1,000 to
// 100,000 rows (neither should grow with the list's length).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <clib/alib_protos.h>
#include <proto/exec.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>
#include <standin/renderer.h>

#include "BenchSizes.hpp"

namespace {

// Entries are texts; every column shows a variant of it.
IPTR displayDispatcher(struct IClass *cl, Object *obj, Msg msg)
{
    // The message is read as an array of machine words: word 0 is the method ID, word 1 the entry
    // and word 2 the array of column strings to fill.
    if (msg->MethodID == MUIM_List_Display) {
        const IPTR *w = reinterpret_cast<const IPTR *>(msg);
        auto *entry = reinterpret_cast<const char *>(w[1]);
        auto **array = reinterpret_cast<const char **>(w[2]);
        // Static, because the array handed back only points into these strings and they have to
        // outlive the call. The next call overwrites them, so a row's texts hold only until
        // another row is asked for.
        static std::string columns[4];
        for (int c = 0; c < 4; ++c) {
            // A null entry stands for the title row and puts "Title" in all four columns. For
            // "Entry number 7", columns 0 and 3 show just that, column 1 adds a bold word and
            // column 2 a red one, so drawing also has to deal with text escapes.
            columns[c] = entry ? std::string(entry) + (c == 1 ? " \033bbold\033n" : c == 2 ? " \033P[aa0000]red" : "") : "Title";
            array[c] = columns[c].c_str();
        }
        return 0;
    }
    // Everything but display, construction and insertion included, is left to the List superclass.
    return DoSuperMethodA(cl, obj, msg);
}

// The window under test, fully built, opened and drawn once by the constructor, so that the
// benchmarks time only later work on it.
struct BigWindow {
    explicit BigWindow(int rows)
    {
        muiBase = OpenLibrary(MUIMASTER_NAME, 0);
        listClass = MUI_CreateCustomClass(nullptr, MUIC_List, nullptr, 0, reinterpret_cast<APTR>(displayDispatcher));
        // The three commas in the format make four columns, the first three with a bar after them.
        // The string construct hook gives the list its own copy of each entry, which is why the
        // local texts may go away when the constructor ends.
        list = NewObject(listClass->mcc_Class, nullptr, MUIA_List_ConstructHook, MUIV_List_ConstructHook_String,
                         MUIA_List_DestructHook, MUIV_List_DestructHook_String, MUIA_List_Format, "BAR,BAR,BAR,",
                         TAG_DONE);
        std::vector<std::string> texts;
        for (int i = 0; i < rows; ++i) {
            texts.push_back("Entry number " + std::to_string(i));
        }
        // Pointers are taken only once texts is complete: a growing vector moves its strings, and
        // short ones keep their characters inside the string object, so earlier pointers would
        // dangle.
        std::vector<const char *> ptrs;
        for (const auto &t : texts) {
            ptrs.push_back(t.c_str());
        }
        // The insert below passes a count of -1, which makes this null the end of the entries.
        ptrs.push_back(nullptr);
        DoMethod(list, MUIM_List_Insert, ptrs.data(), -1, MUIV_List_Insert_Bottom);

        std::string text;
        for (int i = 0; i < 2000; ++i) {
            text += "Line " + std::to_string(i) + " of the text editor's contents\n";
        }
        Object *editor = MUI_NewObject(MUIC_TextEditor, MUIA_TextEditor_Contents, text.c_str());
        // Ten columns lay the 40 buttons out in four rows.
        Object *buttons = MUI_NewObject(MUIC_Group, MUIA_Group_Columns, 10);
        for (int i = 0; i < 40; ++i) {
            DoMethod(buttons, MUIM_Family_AddTail, MUI_MakeObject(MUIO_Button, ("Button " + std::to_string(i)).c_str()));
        }
        Object *top = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, list, MUIA_Group_Child, editor);
        Object *root = MUI_NewObject(MUIC_Group, MUIA_Group_Child, top, MUIA_Group_Child, buttons);
        window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, root, MUIA_Window_Width, 1280, MUIA_Window_Height, 800);
        app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window);
        SetAttrs(window, MUIA_Window_Open, TRUE);
        rootObject = root;
        renderer.redraw(window);
    }
    ~BigWindow()
    {
        // Order matters: disposing the application takes the window and the list with it, and the
        // custom class can be deleted only when no object of it is left. The library closes last.
        SetAttrs(window, MUIA_Window_Open, FALSE);
        MUI_DisposeObject(app);
        MUI_DeleteCustomClass(listClass);
        CloseLibrary(muiBase);
    }

    struct Library *muiBase = nullptr;
    struct MUI_CustomClass *listClass = nullptr;
    Object *list = nullptr;
    Object *window = nullptr;
    Object *app = nullptr;
    Object *rootObject = nullptr;
    sim::Renderer renderer;
};

void FullLayoutAndRedraw(benchmark::State &state)
{
    // Built outside the timed loop, so filling the list does not count.
    BigWindow w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DoMethod(w.rootObject, MUIM_Update, 0);  // relayout and redraw all
        w.renderer.redraw(w.window);
    }
    // QUILLMERE_BENCH_PICTURE names a PNG file to look at the window in.
    if (const char *path = std::getenv("QUILLMERE_BENCH_PICTURE")) {
        w.renderer.savePicture(w.window, path);
    }
    const sim::Box box = w.renderer.windowBox(w.window);
    state.counters["width"] = box.width;
    state.counters["height"] = box.height;
}

void OneRowRedraw(benchmark::State &state)
{
    BigWindow w(static_cast<int>(state.range(0)));
    LONG row = 0;
    for (auto _ : state) {
        DoMethod(w.list, MUIM_List_Redraw, row);
        w.renderer.redraw(w.window);
        // Rows 0 to 19 take turns, then 0 again. The smallest list has 1,000 rows, so the index is
        // valid and the same rows are redrawn at every list size.
        row = (row + 1) % 20;
    }
}

}  // namespace

// Each Arg arrives as state.range(0), the row count. The sizes are a factor of ten apart, so a
// cost that follows the list's length stands out between them.
BENCHMARK(FullLayoutAndRedraw)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Apply(bench::applyRounds);
BENCHMARK(OneRowRedraw)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Apply(bench::applyRounds);

BENCHMARK_MAIN();
