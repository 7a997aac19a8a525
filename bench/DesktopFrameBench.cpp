// A person's latency on the desktop: from a click on a row of the changes
// list, and from a key press in the commit box, to the end of the frame that
// shows the change (GTK's after-paint of the window's frame clock), for the
// program's main window at the tour's size on the demo repository. Runs on
// an Xvfb server of its own, once with GTK's GL renderer (which the program
// uses only when GSK_RENDERER asks for it) and once with the cairo renderer,
// the program's default. The time starts in GTK's own handler for the event (a
// capture-phase controller that runs before the host's), so the X server's
// and xdotool's share is not counted. Goal: under one frame (16 ms).
//
//   build/bench/DesktopFrameBench [rounds]  (or QUILLMERE_BENCH_ROUNDS)
//
// Cases (for --benchmark_list_tests and --benchmark_filter): frame_latency/gl,
// frame_latency/cairo.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtk/gtk.h>

#include <libraries/mui.h>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/program.h>
#include <standin/script.h>

#include "BenchWorld.hpp"
#include "TimedToolOptions.hpp"
#include "XServer.hpp"
#include "desktop/gtk/Host.h"

extern "C" int quillmere_program_main(int argc, char **argv);

namespace {

namespace fs = std::filesystem;

// Everything the measuring steps share inside the program's process.
struct Probe {
    std::vector<double> clicks;  // ms
    std::vector<double> keys;
    gint64 started = 0;          // the event's handler, in µs; 0: none
    gint64 frameStart = 0;       // the frame clock's before-paint after it
    // Event to the frame's start (the handler's work and the wait for the
    // frame clock), and the frame's start to its after-paint, per kind.
    std::vector<double> waits[2];
    std::vector<double> frames[2];
    bool isKey = false;
    std::atomic<bool> done {false};
    std::string display;
    int rounds = 30;
};

Probe probe;

void markEvent(bool key)
{
    probe.started = g_get_monotonic_time();
    probe.isKey = key;
}

void onPress(GtkGestureClick *, int, double, double, gpointer) { markEvent(false); }

gboolean onKey(GtkEventControllerKey *, guint, guint, GdkModifierType, gpointer)
{
    markEvent(true);
    return FALSE;
}

void beforePaint(GdkFrameClock *, gpointer)
{
    if (probe.started != 0 && probe.frameStart == 0) {
        probe.frameStart = g_get_monotonic_time();
    }
}

void afterPaint(GdkFrameClock *, gpointer)
{
    if (probe.started == 0) {
        return;
    }
    const gint64 now = g_get_monotonic_time();
    (probe.isKey ? probe.keys : probe.clicks).push_back((now - probe.started) / 1000.0);
    if (probe.frameStart != 0) {
        probe.waits[probe.isKey].push_back((probe.frameStart - probe.started) / 1000.0);
        probe.frames[probe.isKey].push_back((now - probe.frameStart) / 1000.0);
    }
    probe.started = 0;
    probe.frameStart = 0;
}

struct Point {
    int x, y;
};

// The screen point of a window point of the toolkit window (no window
// manager: the GTK window is at 0,0).
Point screenPoint(GtkWindow *window, LONG x, LONG y)
{
    // The picture is the scrolled window's child, below the menu bar.
    GtkWidget *box = gtk_window_get_child(window);
    GtkWidget *scroller = gtk_widget_get_last_child(box);
    GtkWidget *picture = gtk_scrolled_window_get_child(GTK_SCROLLED_WINDOW(scroller));
    if (GTK_IS_VIEWPORT(picture)) {
        picture = gtk_viewport_get_child(GTK_VIEWPORT(picture));
    }
    double wx = 0;
    double wy = 0;
    gtk_widget_translate_coordinates(picture, GTK_WIDGET(window), x, y, &wx, &wy);
    double sx = 0;
    double sy = 0;
    gtk_native_get_surface_transform(GTK_NATIVE(window), &sx, &sy);
    return {static_cast<int>(wx + sx), static_cast<int>(wy + sy)};
}

Object *listShowing(Object *root, const std::string &text)
{
    sim::Inspector inspector;
    for (Object *list : inspector.byClass(root, MUIC_List)) {
        for (const auto &row : inspector.rows(list)) {
            for (const std::string &cell : row) {
                if (cell.find(text) != std::string::npos) {
                    return list;
                }
            }
        }
    }
    return nullptr;
}

LONG rowOf(Object *list, const std::string &text)
{
    const auto rows = sim::Inspector().rows(list);
    for (size_t i = 0; i < rows.size(); ++i) {
        for (const std::string &cell : rows[i]) {
            if (cell.find(text) != std::string::npos) {
                return static_cast<LONG>(i);
            }
        }
    }
    return -1;
}

void xdotool(const std::string &args)
{
    const std::string line = "DISPLAY=" + probe.display + " xdotool " + args + " >/dev/null 2>&1";
    if (std::system(line.c_str()) != 0) {
        std::cerr << "xdotool " << args << " failed\n";
    }
}

// Inside the program: hooks the main window, then a thread of its own
// clicks and types on the server while the program runs.
sim::Result startMeasuring(Object *app)
{
    sim::Inspector inspector;
    Object *main = inspector.windows(app).front();
    GtkWindow *window = sim::desktop::hostWindowOf(main);
    if (!window) {
        return sim::Result::refused("the main window is not on the desktop");
    }
    Object *root = reinterpret_cast<Object *>(inspector.get(main, MUIA_Window_RootObject));
    Object *list = listShowing(root, "beds.txt");
    Object *commit = nullptr;
    for (Object *s : inspector.byClass(root, MUIC_String)) {
        const auto *placeholder = reinterpret_cast<const char *>(inspector.get(s, MUIA_String_Placeholder));
        if (placeholder && std::string(placeholder).find("Commit message") == 0) {
            commit = s;
        }
    }
    if (!list || !commit) {
        return sim::Result::refused("no changes list or commit box");
    }
    const sim::Box lb = inspector.box(list);
    auto rowPoint = [&](LONG row) {
        return screenPoint(window, lb.left + lb.width / 3,
                           lb.top + 2 + row * MUIV_List_LineHeight + MUIV_List_LineHeight / 2);
    };
    const Point a = rowPoint(rowOf(list, "beds.txt"));
    const Point b = rowPoint(rowOf(list, "notes.txt"));
    const sim::Box cb = inspector.box(commit);
    const Point c = screenPoint(window, cb.left + cb.width / 2, cb.top + cb.height / 2);

    GtkGesture *click = gtk_gesture_click_new();
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(click), GTK_PHASE_CAPTURE);
    g_signal_connect(click, "pressed", G_CALLBACK(onPress), nullptr);
    gtk_widget_add_controller(GTK_WIDGET(window), GTK_EVENT_CONTROLLER(click));
    GtkEventController *keys = gtk_event_controller_key_new();
    gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
    g_signal_connect(keys, "key-pressed", G_CALLBACK(onKey), nullptr);
    gtk_widget_add_controller(GTK_WIDGET(window), keys);
    GdkFrameClock *clock = gtk_widget_get_frame_clock(GTK_WIDGET(window));
    g_signal_connect(clock, "before-paint", G_CALLBACK(beforePaint), nullptr);
    g_signal_connect(clock, "after-paint", G_CALLBACK(afterPaint), nullptr);

    std::thread([a, b, c] {
        const int rounds = probe.rounds;
        for (int i = 0; i < rounds; ++i) {
            const Point p = i % 2 ? b : a;
            xdotool("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1");
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
        }
        xdotool("mousemove " + std::to_string(c.x) + " " + std::to_string(c.y) + " click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (int i = 0; i < rounds; ++i) {
            xdotool("key " + std::string(i % 2 ? "b" : "a"));
            std::this_thread::sleep_for(std::chrono::milliseconds(80));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        probe.done = true;
    }).detach();
    return sim::Result::done();
}

std::string summary(std::vector<double> v)
{
    if (v.empty()) {
        return "no frames";
    }
    std::sort(v.begin(), v.end());
    std::ostringstream out;
    out.precision(2);
    out << std::fixed << "median " << v[v.size() / 2] << " ms, p90 " << v[v.size() * 9 / 10] << " ms, max "
        << v.back() << " ms (" << v.size() << " events)";
    return out.str();
}

sim::Result report(Object *app)
{
    std::cout << "  click on a list row:       " << summary(probe.clicks) << "\n"
              << "    to the frame's start:    " << summary(probe.waits[0]) << "\n"
              << "    the frame itself:        " << summary(probe.frames[0]) << "\n"
              << "  key press in commit box:   " << summary(probe.keys) << "\n"
              << "    to the frame's start:    " << summary(probe.waits[1]) << "\n"
              << "    the frame itself:        " << summary(probe.frames[1]) << std::endl;
    return sim::Driver().chooseMenu(app, {"Quillmere", "Quit"});
}

}  // namespace

int main(int argc, char **argv)
{
    const bench::TimedToolOptions options(argc, argv, {"frame_latency/gl", "frame_latency/cairo"});
    if (const auto code = options.endNow()) {
        return *code;
    }
    // The argument, else QUILLMERE_BENCH_ROUNDS, else 30.
    probe.rounds = argc > 1 ? std::max(2, std::atoi(argv[1])) : std::max(2, bench::rounds(30));
    XServer x(1280, 1024);
    if (!x.running()) {
        std::cerr << "no X server: " << x.failure() << std::endl;
        return 1;
    }
    probe.display = x.display();

    char pattern[] = "/tmp/quillmere-frame-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        return 1;
    }
    const fs::path root = pattern;
    const std::string demo = (root / "demo").string();
    const std::string makeDemo = std::string(QUILLMERE_SOURCE_DIR) + "/scripts/make-demo.sh '" + demo + "' '" +
                                 QUILLMERE_PROGRAM_DIR + "' >/dev/null 2>&1";
    if (std::system(makeDemo.c_str()) != 0) {
        std::cerr << "make-demo failed" << std::endl;
        return 1;
    }

    for (const char *renderer : {"gl", "cairo"}) {
        if (!options.runs(std::string("frame_latency/") + renderer)) {
            continue;
        }
        sim::Script script;
        script.waitFor(
            "the main window on the desktop",
            [](Object *app) {
                const auto windows = sim::Inspector().windows(app);
                return !windows.empty() && sim::desktop::hostWindowOf(windows.front()) != nullptr;
            },
            20000);
        script.act("measure", startMeasuring);
        script.waitFor("measured", [](Object *) { return probe.done.load(); }, 120000);
        script.act("report", report);

        sim::ProgramOptions options;
        options.programDir = demo + "/program";
        options.desktopDisplay = x.display();
        options.environment["HOME"] = (root / "home").string();
        options.environment["GDK_BACKEND"] = "x11";
        options.environment["GTK_A11Y"] = "none";
        options.environment["GSETTINGS_BACKEND"] = "memory";
        options.environment.erase("GSK_RENDERER");
        if (*renderer) {
            options.environment["GSK_RENDERER"] = renderer;
        }
        std::cout << "GTK renderer " << (*renderer ? renderer : "default") << ":" << std::endl;
        const sim::ProgramResult run = sim::runProgram(options, std::move(script), quillmere_program_main, "Quillmere");
        const std::string &out = run.standardOutput;
        for (size_t at = out.find("  click"); at != std::string::npos && at < out.size();) {
            const size_t end = out.find('\n', out.find("    the frame", out.find("  key", at)));
            std::cout << out.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
            break;
        }
        if (run.exitStatus != 0 || !run.failedChecks.empty()) {
            std::cout << "  the run ended with " << run.exitStatus << "\n";
            for (const auto &f : run.failedChecks) {
                std::cout << "  failed: " << f << "\n";
            }
        }
    }
    std::error_code error;
    fs::remove_all(root, error);
    return 0;
}
