/*
 * Runs work(share) for each share from 0 to shares - 1. Each exception is caught into that share's
 * own slot, so none escapes a thread. Other shares get threads before share 0 runs, so they
 * overlap. A share whose thread cannot start runs on the caller after share 0. After all joins,
 * the lowest-numbered exception is rethrown.
 */
#include "work_shares.h"

#include <exception>
#include <system_error>
#include <thread>
#include <vector>

void RunShares(std::size_t shares, const std::function<void(std::size_t share)>& work)
{
    std::vector<std::exception_ptr> errors(shares);
    auto run = [&](std::size_t share) {
        try {
            work(share);
        } catch (...) {
            errors[share] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    std::vector<std::size_t> unstarted;
    for (std::size_t share = 1; share < shares; ++share) {
        try {
            threads.emplace_back(run, share);
        } catch (const std::system_error&) {
            unstarted.push_back(share);
        }
    }
    if (shares > 0)
        run(0);
    for (std::size_t share : unstarted)
        run(share);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& error : errors) {
        if (error)
            std::rethrow_exception(error);
    }
}
