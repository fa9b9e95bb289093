/*
 * Reads a ZIP archive from disk and extracts single entries from it. Open reads the end record and
 * checks every central record against a local header and against the others before it marks the
 * archive open. FindEntry walks the central directory with a cursor that moves forward only.
 * Extract turns an entry's name into a target path. WriteEntry and CopyData then read the local
 * header and stream stored or raw-deflate data through two reused buffers into a replacement file,
 * checking size and CRC-32 before committing.
 */
#include "zip_archive.h"

#include "zip_bytes.h"
#include "zip_entry_name.h"
#include "zip_entry_path.h"
#include "zip_local_ranges.h"

#include <algorithm>
#include <zlib.h>

namespace {

const std::uint32_t kLocalSignature = 0x04034b50;
const std::size_t kLocalLength = 30;
const std::uint16_t kEncrypted = 1 << 0;
const std::uint16_t kUtf8Name = 1 << 11;
const std::uint16_t kMaskedHeaders = 1 << 13;
const std::uint16_t kStored = 0;
const std::uint16_t kDeflated = 8;
const std::size_t kMinBuffer = 4 * 1024;
const std::size_t kMaxBuffer = 16 * 1024 * 1024;

}  // namespace

// Raw deflate state, made once per archive and reset for each entry.
struct CZipArchive::Inflater {
    z_stream stream = {};
    bool ready = false;

    ~Inflater()
    {
        if (ready)
            inflateEnd(&stream);
    }

    bool Reset()
    {
        if (!ready)
            ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
        else
            ready = inflateReset(&stream) == Z_OK;
        return ready;
    }
};

CZipArchive::CZipArchive() = default;

CZipArchive::~CZipArchive()
{
    Close();
}

void CZipArchive::Open(const char* path, int mode, int flags)
{
    Close();
    // Only read-only access with no flags is implemented; any other request throws instead of
    // opening.
    if (mode != zipOpenReadOnly || flags != 0)
        throw CZipException("unsupported open mode");
    if (!m_file.Open(zipfs::FromCallerPath(path)))
        throw CZipException("cannot open archive");
    try {
        m_end = ReadZipEndRecord(m_file);
        // Keeps the count within an int, which is what GetNoEntries returns.
        if (m_end.entries > 0x7FFFFFFF)
            throw CZipException("too many entries");
        // Every record must be a well-formed central header inside the
        // directory, pointing at a local header of its own; anything else is
        // not an archive we can trust, and is refused before anything is
        // written.
        m_directory.Reset(&m_file, m_end);
        std::uint64_t offset = m_end.directoryOffset;
        ZipCentralEntry entry;
        ZipLocalRanges ranges;
        for (std::uint64_t i = 0; i < m_end.entries; ++i) {
            if (!m_directory.ReadRecord(offset, entry))
                throw CZipException("damaged central directory");
            if (!ranges.Add(m_file, m_end.directoryOffset, entry))
                throw CZipException("entry without a matching local header");
        }
        if (!ranges.Disjoint())
            throw CZipException("entries share their data");
    } catch (...) {
        // Closes before rethrowing, so a failed Open leaves no open file and a cleared end record.
        Close();
        throw;
    }
    m_cursorIndex = 0;
    m_cursorOffset = m_end.directoryOffset;
    m_open = true;
}

void CZipArchive::Close()
{
    m_file.Close();
    m_open = false;
    m_end = ZipEndRecord();
}

int CZipArchive::GetNoEntries() const
{
    return static_cast<int>(m_end.entries);
}

bool CZipArchive::FindEntry(DWORD index, ZipCentralEntry& entry)
{
    if (!m_open || index >= m_end.entries)
        return false;
    // Records can only be read forward, so a smaller index restarts the walk at the directory's
    // first record.
    if (index < m_cursorIndex) {
        m_cursorIndex = 0;
        m_cursorOffset = m_end.directoryOffset;
    }
    // Each ReadRecord moves m_cursorOffset past one record: for index 3 starting from cursor 0, it
    // reads records 0, 1 and 2 and leaves the cursor at record 3.
    for (; m_cursorIndex < index; ++m_cursorIndex) {
        if (!m_directory.ReadRecord(m_cursorOffset, entry))
            return false;
    }
    // The read goes into a copy of the offset, so the cursor stays on this record and asking for
    // the same index again costs one read.
    std::uint64_t offset = m_cursorOffset;
    return m_directory.ReadRecord(offset, entry);
}

bool CZipArchive::GetEntryInfo(DWORD index, std::string& name, std::uint64_t& size)
{
    ZipCentralEntry entry;
    if (!FindEntry(index, entry) || !entry.sizesKnown ||
        !DecodeZipEntryName(entry.name, (entry.flags & kUtf8Name) != 0, name))
        return false;
    size = entry.size;
    return true;
}

bool CZipArchive::ExtractFile(DWORD index, const char* directory, DWORD bufferSize)
{
    return Extract(index, directory, bufferSize, nullptr);
}

bool CZipArchive::ExtractNewFile(DWORD index, const char* directory, DWORD bufferSize,
                                 zipfs::FlushBatch& flushLater)
{
    return Extract(index, directory, bufferSize, &flushLater);
}

bool CZipArchive::Extract(DWORD index, const char* directory, DWORD bufferSize, zipfs::FlushBatch* flushLater)
{
    ZipCentralEntry entry;
    // An empty directory would mean the current one, wherever that is.
    if (!directory || !*directory || !FindEntry(index, entry) || !entry.sizesKnown)
        return false;
    if (entry.flags & (kEncrypted | kMaskedHeaders))
        return false;

    std::string name;
    ZipEntryPath path;
    zipfs::Path target;
    if (!DecodeZipEntryName(entry.name, (entry.flags & kUtf8Name) != 0, name) ||
        !MakeZipEntryPath(name, path) ||
        !zipfs::JoinPath(zipfs::FromCallerPath(directory), path.relative, target))
        return false;
    // Directory entries are made before the method is checked, so their method never matters.
    if (path.isDirectory)
        return zipfs::MakeDirectories(target);
    if (entry.method != kStored && entry.method != kDeflated)
        return false;

    // The caller's size is clamped: for example, 1000 becomes 4096 and 32 MiB becomes 16 MiB.
    std::size_t size = std::clamp<std::size_t>(bufferSize, kMinBuffer, kMaxBuffer);
    if (m_input.size() != size) {
        m_input.assign(size, 0);
        m_output.assign(size, 0);
    }
    return WriteEntry(entry, target, flushLater);
}

bool CZipArchive::WriteEntry(const ZipCentralEntry& entry, const zipfs::Path& target, zipfs::FlushBatch* flushLater)
{
    // Entry data lies before the central directory; read the local header
    // together with the start of the data (all of it for small entries).
    std::uint64_t limit = m_end.directoryOffset;
    // The local header must start before the central directory, with room for its fixed 30 bytes.
    if (entry.localOffset > limit || limit - entry.localOffset < kLocalLength)
        return false;
    // Reading 64 bytes past the name covers a short extra field: for a 10-byte name, 500
    // compressed bytes and a 4096-byte buffer, the guess is 30 + 10 + 64 + 500 = 604 bytes.
    std::uint64_t guess = kLocalLength + entry.name.size() + 64 + std::min<std::uint64_t>(entry.compressedSize, m_input.size());
    std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>({guess, m_input.size(), limit - entry.localOffset}));
    const unsigned char* header = m_input.data();
    if (!m_file.ReadAt(entry.localOffset, m_input.data(), chunk) || ZipU32(header) != kLocalSignature)
        return false;
    // The local method at offset 8 must equal the central one, and the local flags at offset 6
    // must not mark encryption.
    if (ZipU16(header + 8) != entry.method || (ZipU16(header + 6) & kEncrypted))
        return false;
    // The data starts after the local name and extra field, whose lengths sit at offsets 26 and
    // 28.
    std::uint64_t headerLength = kLocalLength + ZipU16(header + 26) + ZipU16(header + 28);
    // Each subtraction runs only after the checks before it have passed, so neither can wrap; the
    // data must end before the central directory.
    if (headerLength > limit - entry.localOffset || entry.compressedSize > limit - entry.localOffset - headerLength)
        return false;
    if (entry.method == kStored && entry.compressedSize != entry.size)
        return false;

    // Continuing the example with a 20-byte extra field, the header is 60 bytes and min(604 - 60,
    // 500) = 500, so the whole entry is already buffered; when the extra field overruns the guess,
    // nothing is buffered.
    std::size_t buffered = chunk > headerLength
        ? static_cast<std::size_t>(std::min<std::uint64_t>(chunk - headerLength, entry.compressedSize))
        : 0;

    // The parent directories are made only when the file cannot be created
    // without them, which keeps the common case to one call.
    const bool replace = flushLater == nullptr;
    zipfs::ReplacementFile out;
    if (!out.Create(target, replace) && !(zipfs::MakeParentDirectories(target) && out.Create(target, replace)))
        return false;
    // start points just past the header, or at the end of the chunk when the header did not fit in
    // it.
    std::size_t start = static_cast<std::size_t>(std::min<std::uint64_t>(headerLength, chunk));
    if (!CopyData(entry, entry.localOffset + headerLength, start, buffered, out))
        return false;
    // ExtractFile commits the file at once, while ExtractNewFile hands it to the caller's batch
    // instead.
    return replace ? out.Commit() : out.CommitToFlush(*flushLater);
}

// Streams the entry's data through the two fixed buffers into `out`; the
// first `buffered` bytes already sit in the input buffer at `start`.  True
// when the data ends as declared and matches the entry's size and CRC.
bool CZipArchive::CopyData(const ZipCentralEntry& entry, std::uint64_t dataOffset, std::size_t start,
                           std::size_t buffered, zipfs::ReplacementFile& out)
{
    std::uint64_t unread = entry.compressedSize - buffered;
    std::uint64_t readOffset = dataOffset + buffered;
    auto refill = [&](std::size_t& length) {
        // Each refill reads at most one buffer and never goes past the entry's compressed end.
        length = static_cast<std::size_t>(std::min<std::uint64_t>(unread, m_input.size()));
        if (!m_file.ReadAt(readOffset, m_input.data(), length))
            return false;
        readOffset += length;
        unread -= length;
        return true;
    };
    uLong crc = crc32(0, nullptr, 0);
    std::uint64_t written = 0;

    if (entry.method == kStored) {
        const unsigned char* data = m_input.data() + start;
        std::size_t length = buffered;
        // The first pass writes the buffered bytes, which may be none; each later pass writes one
        // refilled buffer until unread reaches 0.
        for (;;) {
            crc = crc32_z(crc, data, length);
            written += length;
            if (!out.Write(data, length))
                return false;
            if (unread == 0)
                break;
            if (!refill(length))
                return false;
            data = m_input.data();
        }
        return written == entry.size && crc == entry.crc;
    }

    if (!m_inflater)
        m_inflater.reset(new Inflater);
    if (!m_inflater->Reset())
        return false;
    z_stream& stream = m_inflater->stream;
    stream.next_in = m_input.data() + start;
    stream.avail_in = static_cast<uInt>(buffered);
    for (;;) {
        if (stream.avail_in == 0 && unread > 0) {
            std::size_t length;
            if (!refill(length))
                return false;
            stream.next_in = m_input.data();
            stream.avail_in = static_cast<uInt>(length);
        }
        stream.next_out = m_output.data();
        stream.avail_out = static_cast<uInt>(m_output.size());
        int result = inflate(&stream, Z_NO_FLUSH);
        // This is checked against what the entry still has left; because written never exceeds
        // entry.size, the difference cannot wrap.
        std::size_t produced = m_output.size() - stream.avail_out;
        // More data than declared is refused before it reaches the disk.
        if (produced > entry.size - written)
            return false;
        crc = crc32_z(crc, m_output.data(), produced);
        written += produced;
        if (!out.Write(m_output.data(), produced))
            return false;
        if (result == Z_STREAM_END)
            break;
        // Z_BUF_ERROR: the data ended inside the stream; others: damaged data.
        if (result != Z_OK)
            return false;
    }
    // The size check also catches a stream that ends early with fewer bytes than declared.
    return written == entry.size && crc == entry.crc;
}
