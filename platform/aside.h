#pragma once
// Work that takes seconds on millions of characters runs on a worker thread while the event loop
// goes on without user input: the window repaints, timers run, no click starts anything. The
// caller waits for the result as for a call; a failure of the work is thrown here.

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

// Runs work aside and waits; `meanwhile`, when given, runs on this thread about every 30 ms.
void waitAside(const std::function<void()>& work, const std::function<void()>& meanwhile = {});

template <typename Work>
std::invoke_result_t<Work&> runAside(Work work, const std::function<void()>& meanwhile = {})
{
    using Result = std::invoke_result_t<Work&>;
    std::exception_ptr failure;
    if constexpr (std::is_void_v<Result>) {
        waitAside([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
        }, meanwhile);
        if (failure)
            std::rethrow_exception(failure);
    } else {
        std::optional<Result> result;
        waitAside([&] {
            try {
                result.emplace(work());
            } catch (...) {
                failure = std::current_exception();
            }
        }, meanwhile);
        if (failure)
            std::rethrow_exception(failure);
        return std::move(*result);
    }
}
