/*
 * Tests zefo::IniFile on real files in a temporary folder. Each write reaches disk before it
 * returns by replacing the file whole, and reads of missing, unparsable or damaged values give the
 * caller's default. IniFile::Batch gathers writes into one replacement when its outermost level
 * commits, and still writes them when left by an exception without a commit. The file's inode
 * tells a replacement from an in-place rewrite.
 */
#include "IniFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <stdexcept>

using zefo::IniFile;

namespace {

// Returns empty bytes when the file does not open, so checks on its text simply fail to match.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives 0 when stat fails; a file renamed over the old one brings its own inode, which is how the
// tests spot a replacement.
ino_t Inode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/Settings 1.0.ini");
};

} // namespace

TEST_F(IniFileTest, WriteIsOnDiskWhenTheCallReturnsAndReadsBackTyped)
{
    IniFile ini(path);
    ini.WriteBool(QStringLiteral("Main"), QStringLiteral("Flag"), true);
    ini.WriteBool(QStringLiteral("Main"), QStringLiteral("Off"), false);
    ini.WriteInteger(QStringLiteral("ProgramOptions"), QStringLiteral("GasPetrolSwitchKey"), 192);
    // A slash, a comma and a space in the text still read back unchanged.
    ini.WriteString(QStringLiteral("Main"), QStringLiteral("Language"), QStringLiteral("/opt/p/Polish.lng, copy"));
    ini.WriteFloat(QStringLiteral("Map3D"), QStringLiteral("Elevation3D"), 12.5);

    // The file is read right after the writes, with no flush or close, so each write is already on
    // disk.
    const QByteArray text = ReadAll(path);
    EXPECT_TRUE(text.contains("[Main]"));
    EXPECT_TRUE(text.contains("Flag=1"));
    EXPECT_TRUE(text.contains("Off=0"));
    EXPECT_TRUE(text.contains("GasPetrolSwitchKey=192"));
    EXPECT_TRUE(text.contains("Elevation3D=12.5"));

    const IniFile again(path);
    EXPECT_TRUE(again.ReadBool(QStringLiteral("Main"), QStringLiteral("Flag"), false));
    EXPECT_FALSE(again.ReadBool(QStringLiteral("Main"), QStringLiteral("Off"), true));
    EXPECT_EQ(again.ReadInteger(QStringLiteral("ProgramOptions"), QStringLiteral("GasPetrolSwitchKey"), 0), 192);
    EXPECT_EQ(again.ReadString(QStringLiteral("Main"), QStringLiteral("Language"), {}), QStringLiteral("/opt/p/Polish.lng, copy"));
    EXPECT_DOUBLE_EQ(again.ReadFloat(QStringLiteral("Map3D"), QStringLiteral("Elevation3D"), 0), 12.5);
}

TEST_F(IniFileTest, ReadsOfWhatIsMissingOrUnreadableGiveTheDefault)
{
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Main]\r\nCount=abc\r\nHex=0x1F\r\nPascalHex=$10\r\nFlag=yes\r\nReal=1,5\r\n");
    }
    const IniFile ini(path);
    // abc is no integer, so the default 7 comes back.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("Count"), 7), 7);
    // Both the 0x and the $ prefix are read as hexadecimal: 0x1F is 31 and $10 is 16.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("Hex"), 0), 31);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("PascalHex"), 0), 16);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Main"), QStringLiteral("Flag"), true));
    // 1,5 with a comma is not read as a float, so the default 2.0 comes back.
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("Main"), QStringLiteral("Real"), 2.0), 2.0);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Other"), QStringLiteral("Key"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Main"), QStringLiteral("Missing")));

    // A file that does not exist reads as empty and gives defaults without throwing.
    const IniFile absent(dir.path() + QStringLiteral("/none.ini"));
    EXPECT_EQ(absent.ReadInteger(QStringLiteral("Main"), QStringLiteral("WindowState"), 2), 2);
}

TEST_F(IniFileTest, DamagedFileGivesDefaultsAndIsReplacedByTheNextWrite)
{
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        static constexpr char damaged[] = "\x00\xFF\xFE[Ma\x00in\n\x01=\x02\n";
        file.write(damaged, sizeof damaged - 1);
        // The broken header is followed by 5000 more non-text bytes.
        file.write(QByteArray(5000, '\xC3'));
    }
    IniFile ini(path);
    // The damaged file gives the default, and the next write replaces it with contents that read
    // back.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("WindowState"), 2), 2);
    ini.WriteInteger(QStringLiteral("Main"), QStringLiteral("WindowState"), 1);
    EXPECT_EQ(IniFile(path).ReadInteger(QStringLiteral("Main"), QStringLiteral("WindowState"), 2), 1);
}

TEST_F(IniFileTest, WriteReplacesTheFileWholeAndAFailedWriteThrows)
{
    IniFile ini(path);
    ini.WriteInteger(QStringLiteral("Main"), QStringLiteral("A"), 1);
    // The inode before the second write lets the check tell a new file renamed into place from an
    // in-place rewrite.
    const ino_t before = Inode(path);
    ini.WriteInteger(QStringLiteral("Main"), QStringLiteral("A"), 2);
    EXPECT_NE(Inode(path), before) << "a write goes to a new file renamed over the old one";

    // A folder that cannot exist: its parent is a file.
    IniFile nowhere(path + QStringLiteral("/Settings.ini"));
    // The path's parent is a regular file, so the write cannot succeed and throws
    // std::runtime_error.
    EXPECT_THROW(nowhere.WriteInteger(QStringLiteral("Main"), QStringLiteral("A"), 1), std::runtime_error);
}

// Saving every view's section is one replacement of the file, on disk when
// the outermost batch commits.
TEST_F(IniFileTest, ABatchReplacesTheFileOnceWhenItCommits)
{
    IniFile ini(path);
    ini.WriteInteger(QStringLiteral("Main"), QStringLiteral("A"), 1);
    const ino_t before = Inode(path);
    {
        // The 50 writes inside the batch reach disk only when this outer batch commits.
        IniFile::Batch outer(ini);
        for (int i = 0; i < 50; ++i)
            ini.WriteInteger(QStringLiteral("View"), QStringLiteral("Key%1").arg(i), i);
        {
            IniFile::Batch inner(ini);
            ini.WriteBool(QStringLiteral("Inner"), QStringLiteral("Flag"), true);
            // Committing the inner batch writes nothing while the outer one is still open.
            inner.Commit();
        }
        EXPECT_EQ(Inode(path), before) << "nothing written before the outermost batch commits";
        EXPECT_FALSE(ReadAll(path).contains("Key0"));
        outer.Commit();
        EXPECT_NE(Inode(path), before);
        const IniFile again(path);
        EXPECT_EQ(again.ReadInteger(QStringLiteral("View"), QStringLiteral("Key49"), 0), 49);
        EXPECT_TRUE(again.ReadBool(QStringLiteral("Inner"), QStringLiteral("Flag"), false));
        // The replaced file holds every batched write as well as the value written before the
        // batch.
        EXPECT_EQ(again.ReadInteger(QStringLiteral("Main"), QStringLiteral("A"), 0), 1);
    }
    // Writes after the batch are written one by one again.
    ini.WriteInteger(QStringLiteral("Main"), QStringLiteral("A"), 2);
    EXPECT_EQ(IniFile(path).ReadInteger(QStringLiteral("Main"), QStringLiteral("A"), 0), 2);
}

TEST_F(IniFileTest, ABatchThatCannotBeWrittenThrowsAndAnAbandonedOneStillWrites)
{
    IniFile ini(path);
    ini.WriteInteger(QStringLiteral("Main"), QStringLiteral("A"), 1);

    // A folder that cannot exist: its parent is a file.
    IniFile nowhere(path + QStringLiteral("/Settings.ini"));
    // The write is deferred to the batch, so the error surfaces from Commit rather than from
    // WriteInteger.
    IniFile::Batch failing(nowhere);
    nowhere.WriteInteger(QStringLiteral("Main"), QStringLiteral("A"), 1);
    EXPECT_THROW(failing.Commit(), std::runtime_error);

    try {
        // Leaving this scope by an exception without Commit still writes the batched value 3 to
        // disk.
        IniFile::Batch abandoned(ini);
        ini.WriteInteger(QStringLiteral("Main"), QStringLiteral("A"), 3);
        throw std::logic_error("a view failed to save");
    } catch (const std::logic_error&) {
    }
    EXPECT_EQ(IniFile(path).ReadInteger(QStringLiteral("Main"), QStringLiteral("A"), 0), 3);
}
