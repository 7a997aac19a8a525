#pragma once

#include <string>
#include <vector>

#include <clib/alib_protos.h>
#include <devices/timer.h>
#include <libraries/mui_terminal.h>
#include <proto/exec.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>

#include "Shell/ShellPage.hpp"
#include "Shell/ShellService.hpp"
#include "support/ComponentFixture.hpp"

// Shell pages in an open window of a test application, serving a console
// record the test made. The page class is made with a service context of
// the test; pages are made of a spy subclass that records the page's own
// methods and counts the held-output flushes.
class ShellPageFixture : public ComponentFixture {
protected:
    ShellPageFixture() {
        NewList(&console.pendingWrites);
        NewList(&console.heldWrites);
        NewList(&console.pendingReads);
        NewList(&console.pendingWaits);
        flushes = 0;
        received.clear();
        editActions.clear();
    }

    void SetUp() override {
        pageClass = MUIPage_CreateClass(&service);
        ASSERT_NE(pageClass, nullptr);
        spyClass = MUI_CreateCustomClass(nullptr, nullptr, pageClass, 0, reinterpret_cast<const void*>(spyDispatcher));
        ASSERT_NE(spyClass, nullptr);
    }

    void TearDown() override {
        disposeTree();
        MUIPage_DeleteClass(spyClass);
        MUIPage_DeleteClass(pageClass);
        ComponentFixture::TearDown();
    }

    // The service's timer on timer.device unit 1 and its reply port, as the
    // service opens them; pages then time their waits for a character.
    void openServiceTimer() {
        NewList(reinterpret_cast<List*>(&service.freeTimerRequests));
        service.timerPort = CreateMsgPort();
        ASSERT_NE(service.timerPort, nullptr);
        service.timerRequest = reinterpret_cast<timerequest*>(CreateIORequest(service.timerPort, sizeof(timerequest)));
        ASSERT_EQ(OpenDevice(TIMERNAME, UNIT_VBLANK, &service.timerRequest->tr_node, 0), 0);
    }

    // Recycles what came back and frees every request, the timer and the port.
    void closeServiceTimer() {
        while (Message* m = GetMsg(service.timerPort))
            ShellService_PutTimerRequest(reinterpret_cast<WaitCharRequest*>(m), &service);
        while (Node* node = RemHead(reinterpret_cast<List*>(&service.freeTimerRequests)))
            DeleteIORequest(reinterpret_cast<IORequest*>(node));
        CloseDevice(&service.timerRequest->tr_node);
        DeleteIORequest(&service.timerRequest->tr_node);
        DeleteMsgPort(service.timerPort);
    }

    Object* newPage() { return NewObject(spyClass->mcc_Class, nullptr, MUIA_Page_Console, &console, TAG_DONE); }

    // A page shown alone in the window.
    Object* showPage() {
        page = newPage();
        if (page != nullptr) show({page});
        terminal = page != nullptr ? data()->terminal : nullptr;
        return page;
    }

    ShellPageData* data() const { return MUIPage_Data(page); }

    static LONG attr(Object* object, ULONG id) {
        IPTR value = 0;
        GetAttr(id, object, &value);
        return static_cast<LONG>(value);
    }

    void writeToTerminal(const std::string& bytes) const {
        DoMethod(terminal, MUIM_Terminal_Write, bytes.data(), bytes.size());
    }

    sim::TerminalView screen() const { return inspector.terminal(terminal); }

    // What was written to the gadget after the given number of writes.
    std::string writtenSince(size_t writes) const {
        const auto& log = screen().writeLog();
        std::string out;
        for (size_t i = writes; i < log.size(); ++i) out += log[i];
        return out;
    }

    static IPTR spyDispatcher(IClass* cl, Object* obj, Msg msg) {
        if ((msg->MethodID & 0xffffff00u) == 0xfecf0100u) received.push_back(static_cast<ULONG>(msg->MethodID));
        if (msg->MethodID == MUIM_Page_EditAction)
            editActions.push_back(reinterpret_cast<MUIP_Page_EditAction*>(msg)->action);
        if (msg->MethodID == MUIM_Page_FlushHeldWrites) ++flushes;
        return DoSuperMethodA(cl, obj, msg);
    }

    static inline int flushes = 0;
    // The page's own method ids the page received, in order.
    static inline std::vector<ULONG> received;
    // The actions of the MUIM_Page_EditAction messages, in order.
    static inline std::vector<IPTR> editActions;
    ShellService service{};
    ConsoleUnit console{};
    MUI_CustomClass* pageClass = nullptr;
    MUI_CustomClass* spyClass = nullptr;
    Object* page = nullptr;
    Object* terminal = nullptr;
};
