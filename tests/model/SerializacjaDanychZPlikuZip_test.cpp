/*
 * Tests for TSerializacjaDanychZPlikuZip, a byte buffer that loads from and saves to named entries
 * of a zip archive, with an optional password. Each test works in a fresh temporary directory
 * holding three source files; archives are built by the zip or 7z command-line tools when
 * installed, and unzip or 7z also check that archives written by the class open elsewhere. Stream
 * sets the buffer's bytes before opening an archive, so a failed load shows as those bytes left
 * unchanged. Cases cover foreign archives, wrong passwords, damaged data, entry replacement,
 * sticky encryption, a write cut short by a file size limit and the entry size bound.
 */
#include "SerializacjaDanychZPlikuZip.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// Four raw bytes that ReadInt must read back as 42, then a 21-character name that
// ReadFixedString(21) reads.
const QByteArray Header = QByteArray::fromHex("2a000000") + "QMWtryskFirmwareObraz";

// findExecutable searches PATH, so a missing tool makes tests skip rather than fail.
bool HasTool(const QString& tool) { return !QStandardPaths::findExecutable(tool).isEmpty(); }

// Runs a tool in `dir`; returns its standard output, or a null array on failure.
QByteArray RunTool(const QString& dir, const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(tool, arguments);
    // A timeout after 60 seconds, a crash or a nonzero exit code each give a null array.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    QByteArray out = process.readAllStandardOutput();
    // A tool that succeeds with no output can yield a null array; an empty non-null one keeps
    // success apart from failure for callers that test isNull.
    if (out.isNull())
        out = QByteArray("");
    return out;
}

using modeltest::WriteFile;

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // Null when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An archive made by an outside tool from three entries: a header with a
// typed int, a larger compressible body and an empty one.
class ZipFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // 500 copies of a 20-byte line give 10000 bytes that compress well, so deflating tools
        // really compress the entry.
        body = QByteArray("firmware image line\n").repeated(500);
        WriteFile(Path("header.bin"), Header);
        WriteFile(Path("body.bin"), body);
        WriteFile(Path("empty.bin"), {});
    }
    QString Path(const QString& name) const { return dir.filePath(name); }

    // Builds `archive` with `tool`; false when the tool is missing.
    bool Make(const QString& tool, const QStringList& arguments)
    {
        if (!HasTool(tool))
            return false;
        // Also false when the tool runs but fails.
        return !RunTool(dir.path(), tool, arguments).isNull();
    }

    QTemporaryDir dir;
    QByteArray body;
};

struct ToolCase {
    const char* name;
    const char* tool;
    QStringList arguments; // the archive and the entries are added
    const char* password;
    bool sortsEntries; // 7-Zip stores entries in name order
};

const ToolCase ToolCases[] = {
    {"Info-ZIP traditional PKWARE", "zip", {"-q", "-P", "s3cret"}, "s3cret", false},
    {"Info-ZIP stored PKWARE", "zip", {"-q", "-0", "-P", "s3cret"}, "s3cret", false},
    {"7-Zip AES-256", "7z", {"a", "-bd", "-tzip", "-ps3cret", "-mem=AES256"}, "s3cret", true},
    {"Info-ZIP no password", "zip", {"-q"}, "", false},
};

std::unique_ptr<TSerializacjaDanychZPlikuZip> Stream(const QString& archive, const QString& password, const QByteArray& content = "old")
{
    // Bytes are set first and the archive opened after, so later checks can tell whether any load
    // replaced them.
    auto stream = std::make_unique<TSerializacjaDanychZPlikuZip>();
    stream->SetBytes(content);
    stream->OpenArchive(archive, password);
    return stream;
}

} // namespace

TEST_F(ZipFixture, NoArchiveSelectedOrMissingArchiveGivesEmptyAnswers)
{
    TSerializacjaDanychZPlikuZip stream;
    EXPECT_EQ(stream.GetArchiveName(), QString());
    EXPECT_TRUE(stream.ListEntries().isEmpty());

    stream.SetBytes("keep");
    stream.OpenArchive(Path("missing.zip"), "pw");
    // The name is kept even for a file that does not exist; listing and loading then fail and
    // leave the buffer alone.
    EXPECT_EQ(stream.GetArchiveName(), Path("missing.zip"));
    EXPECT_TRUE(stream.ListEntries().isEmpty());
    EXPECT_FALSE(stream.LoadFromFile("header.bin"));
    EXPECT_EQ(stream.GetBytes(), QByteArray("keep"));

    // The file begins with a local header signature but nothing after it parses, so it acts like a
    // missing archive.
    WriteFile(Path("garbage.zip"), QByteArray("PK\x03\x04 not really an archive"));
    stream.OpenArchive(Path("garbage.zip"), "pw");
    EXPECT_TRUE(stream.ListEntries().isEmpty());
    EXPECT_FALSE(stream.LoadFromFile("header.bin"));
    EXPECT_EQ(stream.GetBytes(), QByteArray("keep"));
}

TEST_F(ZipFixture, ReadsArchivesOfOtherTools)
{
    int made = 0;
    for (const auto& c : ToolCases) {
        // Names follow the count of archives built so far, so each built archive gets its own
        // file.
        const QString archive = Path(QString("%1.zip").arg(made + 100));
        if (!Make(c.tool, c.arguments + QStringList{archive, "header.bin", "body.bin", "empty.bin"}))
            continue;
        ++made;
        SCOPED_TRACE(c.name);
        auto stream = Stream(archive, c.password);
        const QStringList order = c.sortsEntries ? QStringList{"body.bin", "empty.bin", "header.bin"}
                                                 : QStringList{"header.bin", "body.bin", "empty.bin"};
        EXPECT_EQ(stream->ListEntries(), order);

        ASSERT_TRUE(stream->LoadFromFile("header.bin"));
        // Each load starts reading at position 0.
        EXPECT_EQ(stream->GetPosition(), 0);
        EXPECT_EQ(stream->ReadInt(), 42);
        EXPECT_EQ(stream->ReadFixedString(21), QByteArray("QMWtryskFirmwareObraz"));

        ASSERT_TRUE(stream->LoadFromFile("body.bin"));
        EXPECT_EQ(stream->GetBytes(), body);

        ASSERT_TRUE(stream->LoadFromFile("empty.bin"));
        EXPECT_EQ(stream->GetSize(), 0);

        stream->SetBytes("keep");
        // An absent entry in a valid archive fails the load and keeps the bytes.
        EXPECT_FALSE(stream->LoadFromFile("absent.bin"));
        EXPECT_EQ(stream->GetBytes(), QByteArray("keep"));
    }
    // Skips only when no tool built any archive.
    if (made == 0)
        GTEST_SKIP() << "neither zip nor 7z is installed";
}

// A wrong password must never hand over data. Traditional PKWARE encryption
// checks only one byte of the password up front, so about one wrong password
// in 256 gets past the open and is caught by the checksum at the end.
TEST_F(ZipFixture, WrongOrMissingPasswordLeavesTheStreamAlone)
{
    int made = 0;
    for (const auto& c : ToolCases) {
        // The case without a password is skipped, since any password would open it.
        if (QByteArray(c.password).isEmpty())
            continue;
        const QString archive = Path(QString("%1.zip").arg(made + 200));
        if (!Make(c.tool, c.arguments + QStringList{archive, "header.bin", "body.bin"}))
            continue;
        ++made;
        SCOPED_TRACE(c.name);
        auto stream = Stream(archive, "");
        EXPECT_FALSE(stream->LoadFromFile("body.bin"));
        int accepted = 0;
        // With about one wrong password in 256 passing the header check, 1000 tries send a few on
        // to the checksum, so that path is exercised as well.
        for (int i = 0; i < 1000; ++i) {
            stream->OpenArchive(archive, QString("wrong%1").arg(i));
            if (stream->LoadFromFile("body.bin") || stream->LoadFromFile("header.bin"))
                ++accepted;
        }
        EXPECT_EQ(accepted, 0);
        // The "old" bytes from Stream survive every failed load in the loop.
        EXPECT_EQ(stream->GetBytes(), QByteArray("old"));
    }
    if (made == 0)
        GTEST_SKIP() << "neither zip nor 7z is installed";
}

TEST_F(ZipFixture, DamagedEntryIsRejected)
{
    struct Case { const char* name; const char* tool; QStringList arguments; const char* password; };
    const Case cases[] = {
        {"stored", "zip", {"-q", "-0"}, ""},
        {"deflated", "zip", {"-q"}, ""},
        {"stored, PKWARE", "zip", {"-q", "-0", "-P", "pw"}, "pw"},
        // AE-2: no CRC, only the authentication code guards the data
        {"stored, AES", "7z", {"a", "-bd", "-tzip", "-mx0", "-ppw", "-mem=AES256"}, "pw"},
        {"deflated, AES", "7z", {"a", "-bd", "-tzip", "-ppw", "-mem=AES256"}, "pw"},
    };
    int n = 0;
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString archive = Path(QString("damaged%1.zip").arg(n++));
        // n advances even for skipped cases, so each case keeps its own file name.
        if (!HasTool(c.tool))
            continue;
        ++made;
        // HasTool has passed, so a failing Make here is a real failure.
        ASSERT_TRUE(Make(c.tool, c.arguments + QStringList{archive, "body.bin"}));
        QByteArray bytes = ReadFile(archive);
        // Flip one byte in the middle of the entry's stored data, which
        // follows the 30-byte local header, the name and the extra field.
        const auto le16 = [&](int at) { return static_cast<quint8>(bytes[at]) | static_cast<quint8>(bytes[at + 1]) << 8; };
        // The local header holds the 32-bit compressed size at offset 18 as two little-endian
        // halves, and the name and extra-field lengths at 26 and 28; an 8-byte name, no extra
        // field and 1000 stored bytes put the flipped byte at 30 + 8 + 0 + 500 = 538.
        const qsizetype stored = le16(18) | le16(20) << 16;
        const qsizetype at = 30 + le16(26) + le16(28) + stored / 2;
        ASSERT_LT(at, bytes.size());
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
        WriteFile(archive, bytes);

        auto stream = Stream(archive, c.password);
        // Only the entry's data is damaged, so listing still shows the entry.
        EXPECT_EQ(stream->ListEntries(), QStringList{"body.bin"});
        EXPECT_FALSE(stream->LoadFromFile("body.bin"));
        EXPECT_EQ(stream->GetBytes(), QByteArray("old"));
    }
    if (made == 0)
        GTEST_SKIP() << "neither zip nor 7z is installed";
}

TEST_F(ZipFixture, WrittenEntriesReadBack)
{
    const QString archive = Path("out.zip");
    auto writer = Stream(archive, "");
    writer->WriteInt(42);
    writer->WriteShortString("plain", 8);
    ASSERT_TRUE(writer->SaveToFile("plain.bin"));
    // Kept to compare with what the reader loads back.
    const QByteArray plain = writer->GetBytes();

    // Reopening the same archive with a password makes later entries encrypted, while plain.bin
    // stays as written.
    writer->OpenArchive(archive, "s3cret");
    writer->SetBytes(body);
    ASSERT_TRUE(writer->SaveToFile("secret.bin"));
    writer->SetBytes("replaced");
    ASSERT_TRUE(writer->SaveToFile("plain2.bin"));
    ASSERT_TRUE(writer->SaveToFile("secret.bin")); // same name: replaced, not doubled

    auto reader = Stream(archive, "s3cret");
    // Saving secret.bin a second time replaced it in place: three entries, in the order of their
    // first save.
    EXPECT_EQ(reader->ListEntries(), (QStringList{"plain.bin", "secret.bin", "plain2.bin"}));
    ASSERT_TRUE(reader->LoadFromFile("secret.bin"));
    EXPECT_EQ(reader->GetBytes(), QByteArray("replaced"));
    ASSERT_TRUE(reader->LoadFromFile("plain.bin"));
    // With a password set, the unencrypted plain.bin still loads.
    EXPECT_EQ(reader->GetBytes(), plain);

    reader->OpenArchive(archive, "");
    // Without the password, or with a wrong one, the encrypted entry does not load.
    EXPECT_FALSE(reader->LoadFromFile("secret.bin"));
    reader->OpenArchive(archive, "wrong");
    EXPECT_FALSE(reader->LoadFromFile("secret.bin"));
}

TEST_F(ZipFixture, OutsideToolsReadWhatWeWrite)
{
    const QString archive = Path("ours.zip");
    auto writer = Stream(archive, "", body);
    ASSERT_TRUE(writer->SaveToFile("plain.bin"));
    writer->OpenArchive(archive, "s3cret");
    writer->SetBytes(body + "tail");
    ASSERT_TRUE(writer->SaveToFile("secret.bin"));

    bool tried = false;
    if (HasTool("unzip")) {
        tried = true;
        // unzip -p writes the entry to standard output, which is compared byte for byte.
        EXPECT_EQ(RunTool(dir.path(), "unzip", {"-p", archive, "plain.bin"}), body);
    }
    if (HasTool("7z")) {
        tried = true;
        EXPECT_EQ(RunTool(dir.path(), "7z", {"x", "-so", "-ps3cret", archive, "secret.bin"}), body + "tail");
        // 7z exits nonzero on a wrong password, which RunTool returns as null.
        EXPECT_TRUE(RunTool(dir.path(), "7z", {"x", "-so", "-pwrong", archive, "secret.bin"}).isNull());
    }
    if (!tried)
        GTEST_SKIP() << "neither unzip nor 7z is installed";
}

// Once a password was given, later entries are encrypted; with the password
// taken away they are refused rather than stored in the clear.
TEST_F(ZipFixture, EncryptionOnceSelectedIsNeverDropped)
{
    const QString archive = Path("sticky.zip");
    auto writer = Stream(archive, "pw", "first");
    ASSERT_TRUE(writer->SaveToFile("a.bin"));
    writer->OpenArchive(archive, "");
    writer->SetBytes("second");
    EXPECT_FALSE(writer->SaveToFile("b.bin"));
    auto reader = Stream(archive, "");
    EXPECT_EQ(reader->ListEntries(), QStringList{"a.bin"});
    // The reader without a password lists a.bin but cannot load it, showing it was stored
    // encrypted.
    EXPECT_FALSE(reader->LoadFromFile("a.bin"));
}

TEST_F(ZipFixture, FailedWriteLeavesTheArchiveAsItWas)
{
    const QString archive = Path("keep.zip");
    auto writer = Stream(archive, "", "small");
    ASSERT_TRUE(writer->SaveToFile("small.bin"));
    const QByteArray before = ReadFile(archive);
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);

    // Incompressible content larger than the file size limit: the temporary
    // archive cannot be written in full.
    QByteArray large(256 * 1024, '\0');
    quint32 seed = 12345;
    for (auto& byte : large) {
        seed = seed * 1103515245u + 12345u;
        // Each byte is the top 8 bits of the next state of an integer sequence, so deflate can
        // hardly shrink 256 KiB below the 64 KiB limit.
        byte = static_cast<char>(seed >> 24);
    }
    writer->SetBytes(large);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so a write past the limit fails with an error instead of ending the
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered, and both limits and the handler are restored right after the
    // save, before any expectation.
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved_ok = writer->SaveToFile("large.bin");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(ReadFile(archive), before);
    // An unchanged file list means no temporary file was left in the directory.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), filesBefore);
    auto reader = Stream(archive, "");
    EXPECT_EQ(reader->ListEntries(), QStringList{"small.bin"});
}

// Archives come from users: an entry above the bound is refused before it is
// unpacked, with a message that names it; one at the bound still loads.
TEST_F(ZipFixture, AnEntryAboveTheBoundIsRefusedWithAMessage)
{
    const QString archive = Path("large.zip");
    constexpr auto bound = TSerializacjaDanychZPlikuZip::MaxEntryBytes;
    // Zero-filled entries compress well, so the archive itself stays small.
    auto writer = Stream(archive, "", QByteArray(bound, '\0'));
    ASSERT_TRUE(writer->SaveToFile("at-bound.bin"));
    writer->SetBytes(QByteArray(bound + 1, '\0'));
    ASSERT_TRUE(writer->SaveToFile("above.bin"));
    writer.reset();

    auto reader = Stream(archive, "");
    EXPECT_FALSE(reader->LoadFromFile("above.bin"));
    EXPECT_EQ(reader->GetBytes(), QByteArray("old"));
    // The message names the entry and its size, bound + 1 bytes.
    EXPECT_TRUE(reader->GetLastError().contains("\"above.bin\" is 16777217 bytes"))
        << reader->GetLastError().toStdString();

    ASSERT_TRUE(reader->LoadFromFile("at-bound.bin"));
    EXPECT_EQ(reader->GetSize(), bound);
    // A successful load clears the last error.
    EXPECT_TRUE(reader->GetLastError().isEmpty());
    EXPECT_FALSE(reader->LoadFromFile("missing.bin"));
    // A missing entry gets its own message naming it.
    EXPECT_TRUE(reader->GetLastError().contains("no entry \"missing.bin\"")) << reader->GetLastError().toStdString();
}
