#include <gtest/gtest.h>

#include <dlfcn.h>

#include <proto/exec.h>

namespace {

// A library loaded as the console handler is finds the same registries as
// the program: one copy of the stand-in.
TEST(SharedRegistry, ALoadedLibraryPublishesIntoTheProgramsRegistries) {
    void* library = dlopen(QUILLMERE_REGISTRY_PROBE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto publish = reinterpret_cast<MsgPort* (*)()>(dlsym(library, "RegistryProbe_Publish"));
    auto withdraw = reinterpret_cast<void (*)(MsgPort*)>(dlsym(library, "RegistryProbe_Withdraw"));
    ASSERT_NE(publish, nullptr);
    ASSERT_NE(withdraw, nullptr);

    MsgPort* port = publish();
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(AOS_IsLivePort(port), TRUE);
    SignalSemaphore* semaphore = FindSemaphore("registry-probe");
    ASSERT_NE(semaphore, nullptr);
    ObtainSemaphore(semaphore);
    ReleaseSemaphore(semaphore);

    withdraw(port);
    EXPECT_EQ(AOS_IsLivePort(port), FALSE);
    EXPECT_EQ(FindSemaphore("registry-probe"), nullptr);
    dlclose(library);
}

}  // namespace
