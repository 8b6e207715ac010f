/*
 * Gives tests temporary folders, whole-file reading and writing, folders that refuse new files,
 * and the comparison of pictures with reference files. The two folder classes change the file
 * system in their constructors and undo it in their destructors. MatchesReference finds the
 * references and the update switch through the environment, counts with CountDifferingPixels and
 * leaves its evidence in ArtifactsFolder.
 */
#include "TempDir.h"

#include "ImageCompare.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/fs.h>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "hollam-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so pattern is the real folder from
    // here on.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern + "/";
}

TempDir::~TempDir()
{
    // With an error code a failed removal doesn't throw; an exception leaving a destructor would
    // end the program.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ArtifactsFolder()
{
    const char* env = std::getenv("HOLLAM_ARTIFACTS");
    // An empty variable counts as unset.
    std::string dir =
        env && *env ? env : (std::filesystem::temp_directory_path() / "hollam-artifacts").string();
    std::filesystem::create_directories(dir);
    return dir + "/";
}

namespace
{
bool SetImmutable(const std::string& path, bool on)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok)
    {
        // Built on the flags just read, so only this bit changes and the folder's other flags
        // stay.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}
} // namespace

ReadOnlyFolder::ReadOnlyFolder(std::string path) : m_path(std::move(path))
{
    ::chmod(m_path.c_str(), 0555);
    // Permission bits don't stop root, so it needs the flag too. The flag comes after chmod,
    // because an immutable folder refuses a mode change.
    if (::geteuid() == 0)
        m_immutable = SetImmutable(m_path, true);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    // Cleared first for the same reason: the chmod below would fail while the flag is on.
    if (m_immutable)
        SetImmutable(m_path, false);
    ::chmod(m_path.c_str(), 0755);
}

bool ReadOnlyFolder::writable() const
{
    std::string probe = m_path + "/.probe-XXXXXX";
    int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool MatchesReference(const QImage& picture, const std::string& name, std::string* why, int channelTolerance,
                      double maxShare)
{
    const char* fixtures = std::getenv("HOLLAM_FIXTURES");
    std::string reference = std::string(fixtures ? fixtures : "") + "/" + name;
    const char* update = std::getenv("HOLLAM_UPDATE_REFERENCES");
    // Nothing is compared in this mode; the result only tells whether the picture was saved.
    if (update && std::string(update) == "1")
    {
        std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
        return picture.save(QString::fromStdString(reference), "PNG");
    }
    std::string base = ArtifactsFolder() + std::filesystem::path(name).stem().string();
    QImage expected(QString::fromStdString(reference));
    QImage actual = picture.convertToFormat(QImage::Format_RGB32);
    auto fail = [&](const std::string& text)
    {
        actual.save(QString::fromStdString(base + "_actual.png"), "PNG");
        if (why)
            *why = text + " (" + reference + "; the picture is in " + base + "_actual.png)";
        return false;
    };
    if (expected.isNull())
        return fail("no reference picture");
    expected = expected.convertToFormat(QImage::Format_RGB32);
    // The counter reads both pictures at the same coordinates, so unequal sizes must stop here.
    if (expected.size() != actual.size())
        return fail("size " + std::to_string(actual.width()) + "x" + std::to_string(actual.height()) +
                    " instead of " + std::to_string(expected.width()) + "x" +
                    std::to_string(expected.height()));
    QImage diff;
    const long off = CountDifferingPixels(actual, expected, channelTolerance, &diff);
    // At 480x220 there are 105600 pixels, so a maxShare of 0.02 accepts 2112 differing ones and
    // refuses 2113.
    double share = static_cast<double>(off) / (static_cast<double>(actual.width()) * actual.height());
    if (share > maxShare)
    {
        diff.save(QString::fromStdString(base + "_diff.png"), "PNG");
        return fail(std::to_string(off) + " pixels differ (" + std::to_string(share * 100) + "%)");
    }
    return true;
}
