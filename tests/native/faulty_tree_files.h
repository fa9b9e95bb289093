// The real tree operations of the native build, with failures and crashes
// injected: every operation that changes or lists the tree gets a number in
// order, and chosen numbers fail (without effect) or "crash" (throw, so
// nothing after them runs, as when the process is killed). A simulated
// crash loses nothing already written, so nothing is forced to the disk,
// which keeps the many runs of these tests fast.
#pragma once

#include "platform/files/tree_files.h"

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct SimulatedCrash {};

class FaultyTreeFiles : public TreeFiles {
public:
    explicit FaultyTreeFiles(const std::string& root);

    std::set<int> failAt;   // operation numbers that fail
    int crashAt = -1;       // the operation number that crashes, or none
    std::uint64_t freeSpace = UINT64_MAX;
    std::size_t moveThreads = 1;
    int Operations() const { return m_count; }
    // What the operations were, "Move a -> b" and so on, for failure messages.
    const std::vector<std::string>& History() const { return m_history; }

    std::string FullPath(const std::string& path) const override { return m_real->FullPath(path); }
    FileKind Kind(const std::string& path) override { return m_real->Kind(path); }
    bool List(const std::string& folder, std::vector<TreeEntry>& entries) override;
    bool Move(const std::string& from, const std::string& to) override;
    std::size_t MoveThreads() const override { return moveThreads; }
    bool MakeDirectory(const std::string& path) override;
    bool RemoveFolder(const std::string& path) override;
    bool RemoveFile(const std::string& path) override;
    bool WriteDurably(const std::string& path, const std::string& bytes) override;
    bool Append(const std::string& path, const std::string& bytes, bool durable) override;
    bool Read(const std::string& path, std::string& bytes) override;
    bool FreeSpace(std::uint64_t& bytes) override;

private:
    // Numbers the operation; false when it is to fail.
    bool Proceed(const std::string& what);

    std::unique_ptr<TreeFiles> m_real;
    std::mutex m_mutex;  // over the numbering, for moves made on several threads
    int m_count = 0;
    std::vector<std::string> m_history;
};
