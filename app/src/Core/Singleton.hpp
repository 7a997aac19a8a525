#pragma once

#include <memory>

// The one object of a class, built at its first use and destroyed at exit.
// Its end is registered once its constructor has run, as a function-local
// static's is, so whatever the constructor used first outlives it.
//
// A test program that runs many tests in one process drops it after each
// test (drop()): the next use builds it anew, reading its files then, as a
// process of its own would. The program never drops one.
template <typename T>
class Singleton {
public:
    static T& instance()
    {
        std::unique_ptr<T>& object = holder(true);
        if (!object)
            object = std::make_unique<T>();
        return *object;
    }

    // Destroys the object, as the exit would; nothing when it was not built.
    static void drop() { holder(false).reset(); }

private:
    static std::unique_ptr<T>& holder(bool build)
    {
        static std::unique_ptr<T> object = build ? std::make_unique<T>() : nullptr;
        return object;
    }
};
