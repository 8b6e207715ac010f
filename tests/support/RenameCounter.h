#pragma once
// Counts the files renamed into a folder: each save through a temporary file ends with one.
#include <map>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

class RenameCounter
{
public:
    explicit RenameCounter(const std::string& folder)
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_TO);
    }
    ~RenameCounter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RenameCounter(const RenameCounter&) = delete;
    RenameCounter& operator=(const RenameCounter&) = delete;
    bool Ready() const { return m_fd >= 0; }
    // Renames onto the file name since the last call for it.
    int Take(const std::string& name)
    {
        alignas(inotify_event) char buffer[4096];
        while (true)
        {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;)
            {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0)
                    ++m_counts[e->name];
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        const int n = m_counts[name];
        m_counts[name] = 0;
        return n;
    }

private:
    int m_fd = -1;
    std::map<std::string, int> m_counts;
};
