#pragma once

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <devices/inputevent.h>
#include <devices/keymap.h>
#include <dos/dos.h>
#include <dos/dosextens.h>
#include <intuition/intuition.h>
#include <standin/exec.h>
#include <standin/ixemul.h>
#include <standin/tasks.h>

#include "Shell/History.hpp"
#include "ShellPageFixture.hpp"

// A stand-in process that collects the signals of a mask until it is told
// to stop; with a resize signal it also records the terminal size the Unix
// emulation stored for it each time that signal comes. Gone when the
// object ends.
class SignalListener {
public:
    static constexpr ULONG kStop = 1UL << 20;
    static constexpr ULONG kResize = 1UL << 21;
    static constexpr ULONG kBreaks =
        SIGBREAKF_CTRL_C | SIGBREAKF_CTRL_D | SIGBREAKF_CTRL_E | SIGBREAKF_CTRL_F;

    explicit SignalListener(bool background = false) {
        standin::taskAlive(nullptr);  // the Workbench record now, not in storage a process leaves
        process = standin::exec::startProcess(
            "listener",
            [this] {
                standin::ixemul::setResizeSignals(FindTask(nullptr), kResize);
                ready.set_value();
                for (;;) {
                    const ULONG got = Wait(kBreaks | kResize | kStop);
                    received.fetch_or(got & kBreaks);
                    if (got & kResize) {
                        const auto size = standin::ixemul::storedSize(FindTask(nullptr));
                        sizes.fetch_add(1);
                        lastColumns = size.columns;
                        lastRows = size.rows;
                    }
                    if (got & kStop) break;
                }
                standin::ixemul::forget(FindTask(nullptr));
            },
            true, true, [background](Process* p) {
                if (background && p->pr_CLI)
                    static_cast<CommandLineInterface*>(BADDR(p->pr_CLI))->cli_Background = DOSTRUE;
            });
        ready.get_future().wait();
    }

    ~SignalListener() { stop(); }

    void stop() {
        if (!process) return;
        Task* task = &process->pr_Task;
        Signal(task, kStop);
        for (int i = 0; i < 400 && standin::taskAlive(task); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        process = nullptr;
    }

    MsgPort* port() const { return &process->pr_MsgPort; }

    // The signals received, after waiting up to a second for the mask.
    ULONG waitFor(ULONG mask) const {
        for (int i = 0; i < 200 && (received.load() & mask) != mask; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return received.load();
    }

    // The size reports handled, after waiting up to a second for count.
    int waitForSizes(int count) const {
        for (int i = 0; i < 200 && sizes.load() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return sizes.load();
    }

    Process* process = nullptr;
    std::promise<void> ready;
    std::atomic<ULONG> received{0};
    std::atomic<int> sizes{0};
    std::atomic<LONG> lastColumns{0};
    std::atomic<LONG> lastRows{0};
};

// Shell pages in a window of a spy class that records the page's Escape
// messages, keys sent through the driver or straight to a page.
class ShellPageKeysFixture : public ShellPageFixture {
protected:
    // A DOS READ of the console as the service queues it for the page.
    struct Read {
        DosPacket packet{};
        LinkMessage message{};
        char buffer[SHELLPAGE_LINE_BUFFER] = {};
        std::string got() const { return std::string(buffer, static_cast<size_t>(packet.dp_Res1 > 0 ? packet.dp_Res1 : 0)); }
    };

    // Queues the read and lets the page answer what it can.
    void queueRead(Read& read, LONG length) {
        read.packet.dp_Type = ACTION_READ;
        read.packet.dp_Arg2 = reinterpret_cast<SIPTR>(read.buffer);
        read.packet.dp_Arg3 = length;
        read.packet.dp_Res1 = -7;  // unanswered
        read.message.message.mn_ReplyPort = replies;
        read.message.console = &console;
        read.message.command = LINK_READ;
        read.message.argument = reinterpret_cast<IPTR>(&read.packet);
        AddTail(&console.pendingReads, &read.message.message.mn_Node);
        DoMethod(page, MUIM_Page_AnswerReads);
    }

    // The link messages replied so far, in order.
    std::vector<LinkMessage*> replied() {
        std::vector<LinkMessage*> out;
        while (Message* m = GetMsg(replies)) out.push_back(reinterpret_cast<LinkMessage*>(m));
        return out;
    }

    void SetUp() override {
        ShellPageFixture::SetUp();
        replies = CreateMsgPort();
        ASSERT_NE(replies, nullptr);
        escapes.clear();
        windowClass = MUI_CreateCustomClass(nullptr, MUIC_Window, nullptr, 0,
                                            reinterpret_cast<const void*>(windowDispatcher));
        ASSERT_NE(windowClass, nullptr);
    }

    void TearDown() override {
        ShellPageFixture::TearDown();
        MUI_DeleteCustomClass(windowClass);
        // The replied messages lived in the test body's frame.
        NewList(&replies->mp_MsgList);
        DeleteMsgPort(replies);
    }

    // Pages side by side in the spy window; the first is `page`, focused.
    void showPages(const std::vector<Object*>& pages) {
        group = MUI_NewObject(MUIC_Group, TAG_DONE);
        for (Object* p : pages) DoMethod(group, MUIM_Family_AddTail, p);
        showWindow(NewObject(windowClass->mcc_Class, nullptr, MUIA_Window_RootObject, group, TAG_DONE));
        page = pages.front();
        terminal = data()->terminal;
        ASSERT_TRUE(driver.focus(page));
    }

    void showFocusedPage() { showPages({newPage()}); }

    // A key as the window's handlers deliver it, sent to the page alone;
    // the handler's result.
    IPTR handleKey(UWORD code, UWORD qualifier, Object* target = nullptr) {
        IntuiMessage imsg{};
        imsg.Class = IDCMP_RAWKEY;
        imsg.Code = code;
        imsg.Qualifier = qualifier;
        return DoMethod(target ? target : page, MUIM_HandleEvent, &imsg, MUIKEY_NONE);
    }

    void typeKeys(const std::string& text) { ASSERT_TRUE(driver.keys(window, text)); }
    void key(UWORD code, UWORD qualifier = 0) {
        ASSERT_TRUE(driver.key(window, code, qualifier));
        ASSERT_TRUE(driver.key(window, static_cast<UWORD>(code | IECODE_UP_PREFIX), qualifier));
    }

    std::string line() const { return std::string(reinterpret_cast<const char*>(data()->lineBuffer), data()->lineEnd); }
    std::string typedText() const {
        return std::string(reinterpret_cast<const char*>(data()->lineBuffer) + data()->lineEnd - data()->typedLength,
                           data()->typedLength);
    }
    // The history's texts, oldest first.
    std::vector<std::string> history() {
        std::vector<std::string> out;
        for (Node* n = console.history.lh_Head; n->ln_Succ; n = n->ln_Succ)
            out.emplace_back(reinterpret_cast<HistoryEntry*>(n)->text);
        return out;
    }

    static IPTR windowDispatcher(IClass* cl, Object* obj, Msg msg) {
        if (msg->MethodID == MUIM_Page_Escape) {
            escapes.push_back(reinterpret_cast<IPTR*>(msg)[1]);
            return 0;
        }
        return DoSuperMethodA(cl, obj, msg);
    }

    static inline std::vector<IPTR> escapes;
    MUI_CustomClass* windowClass = nullptr;
    MsgPort* replies = nullptr;
};
