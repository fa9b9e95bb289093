/*
 * Wraps the real tree operations so a test can make chosen calls fail or crash. Each call that
 * changes or lists the tree first goes through Proceed, which numbers it under the mutex, records
 * it in the history, throws SimulatedCrash at crashAt and returns false for numbers in failAt.
 * Only when Proceed passes does the real operation run, so a failed call has no effect. FreeSpace
 * is not numbered and returns the settable freeSpace field.
 */
#include "faulty_tree_files.h"

FaultyTreeFiles::FaultyTreeFiles(const std::string& root) : m_real(OpenTreeFiles(root)) {}

bool FaultyTreeFiles::Proceed(const std::string& what)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Numbers start at 0, so crashAt = 2 throws on the third numbered call; the number is taken
    // and recorded even when that call fails or crashes.
    int number = m_count++;
    m_history.push_back(std::to_string(number) + " " + what);
    if (number == crashAt)
        throw SimulatedCrash();
    return failAt.count(number) == 0;
}

bool FaultyTreeFiles::List(const std::string& folder, std::vector<TreeEntry>& entries)
{
    // Cleared first so that a failed or crashed listing leaves no stale entries from an earlier
    // call.
    entries.clear();
    return Proceed("List " + folder) && m_real->List(folder, entries);
}

bool FaultyTreeFiles::Move(const std::string& from, const std::string& to)
{
    return Proceed("Move " + from + " -> " + to) && m_real->Move(from, to);
}

bool FaultyTreeFiles::MakeDirectory(const std::string& path)
{
    return Proceed("MakeDirectory " + path) && m_real->MakeDirectory(path);
}

bool FaultyTreeFiles::RemoveFolder(const std::string& path)
{
    return Proceed("RemoveFolder " + path) && m_real->RemoveFolder(path);
}

bool FaultyTreeFiles::RemoveFile(const std::string& path)
{
    return Proceed("RemoveFile " + path) && m_real->RemoveFile(path);
}

bool FaultyTreeFiles::WriteDurably(const std::string& path, const std::string& bytes)
{
    // Succeeds only when the path is still missing and the append succeeds; the append passes
    // durable false, since a simulated crash loses nothing already written.
    return Proceed("WriteDurably " + path) && m_real->Kind(path) == FileKind::Missing &&
           m_real->Append(path, bytes, false);
}

bool FaultyTreeFiles::Append(const std::string& path, const std::string& bytes, bool durable)
{
    // The durable flag changes only the history text; the real append is always made with durable
    // false.
    return Proceed(std::string(durable ? "Append durably " : "Append ") + path) &&
           m_real->Append(path, bytes, false);
}

bool FaultyTreeFiles::Read(const std::string& path, std::string& bytes)
{
    bytes.clear();
    return Proceed("Read " + path) && m_real->Read(path, bytes);
}

bool FaultyTreeFiles::FreeSpace(std::uint64_t& bytes)
{
    // Never numbered and never fails; it reports whatever freeSpace holds, which is UINT64_MAX
    // unless a test sets it.
    bytes = freeSpace;
    return true;
}
