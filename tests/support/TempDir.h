#pragma once
// A fresh folder under the system's temporary folder, removed with its contents at
// the end of the scope. path() ends with '/'.
#include <string>

class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};

// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Writes bytes to a file, replacing it.
void WriteWholeFile(const std::string& path, const std::string& bytes);
// Folder for files a person should look at after the run (screenshots); ends with '/'.
std::string ArtifactsFolder();

// Makes a folder unwritable for the scope, for root too (there by the immutable flag of the
// file system). writable() tells whether that failed, so a test can skip.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(std::string path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    // True when a file can still be made in the folder.
    bool writable() const;

private:
    std::string m_path;
    bool m_immutable = false;
};

// Compares a picture with the committed reference "<fixtures>/<name>": same size, and at
// most maxShare of the pixels off by more than channelTolerance in a colour channel. On a
// mismatch the picture and a map of the differing pixels go to the artifacts folder. With
// HOLLAM_UPDATE_REFERENCES=1 in the environment the reference is written instead.
class QImage;
bool MatchesReference(const QImage& picture, const std::string& name, std::string* why,
                      int channelTolerance = 64, double maxShare = 0.02);
