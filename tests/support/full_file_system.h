// A folder on a file system with no room left, for tests of writes that fail on a full disk.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace testsupport {

// While it lives, `dir` is a small tmpfs filled to its last byte. The mount is made in a mount
// namespace of the calling thread's own, so nothing else on the machine sees it; it needs the
// right to mount (root): elsewhere Mounted() is false and `dir` is an ordinary folder.
class FullFileSystem {
public:
    explicit FullFileSystem(const std::filesystem::path& dir) : dir_(dir) {
        std::error_code ec;
        std::filesystem::create_directories(dir_, ec);
        if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0) return;
        // The mount must not reach the machine's namespace: the mount it is made on (the nearest
        // mount point above `dir`; in a chroot "/" may be none) stops passing mounts on.
        bool kept = false;
        for (std::filesystem::path p = dir_.parent_path(); !kept; p = p.parent_path()) {
            kept = mount(nullptr, p.c_str(), nullptr, MS_PRIVATE, nullptr) == 0;
            if (p == p.root_path()) break;
        }
        if (!kept) return;
        if (mount("tmpfs", dir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0777") != 0) return;
        mounted_ = true;
        const int fd = open((dir_ / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        std::vector<char> block(4096, 'x');
        while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
        }
        for (size_t n = block.size() / 2; fd >= 0 && n > 0; n /= 2)
            while (write(fd, block.data(), n) > 0) {
            }
        if (fd >= 0) close(fd);
    }
    ~FullFileSystem() {
        if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
    }
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;
    bool Mounted() const { return mounted_; }

private:
    std::filesystem::path dir_;
    bool mounted_ = false;
};

}  // namespace testsupport
