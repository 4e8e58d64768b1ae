// Runs a program with some system calls refused, as the seccomp filter of a
// container or a sandbox may refuse them: each fails with EPERM, in the
// program and in every process it starts.
//
//   refuse_syscalls NAME[,NAME...] PROGRAM [ARGUMENT...]
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace {

#if defined(__x86_64__)
constexpr unsigned this_architecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned this_architecture = AUDIT_ARCH_AARCH64;
#else
#error "refuse_syscalls knows the system calls of x86-64 and AArch64 only"
#endif

// The calls the tests refuse, by the names the kernel gives them.
constexpr std::pair<std::string_view, long> known_calls[] = {
    {"prctl", SYS_prctl},
    {"prlimit64", SYS_prlimit64},
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: refuse_syscalls NAME[,NAME...] PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    // Another architecture's calls (an x32 or i386 program) are not allowed
    // through under numbers that mean something else there.
    std::vector<sock_filter> filter = {
        sock_filter BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        sock_filter BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, this_architecture, 1, 0),
        sock_filter BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        sock_filter BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (std::string_view names = argv[1]; !names.empty();) {
        const std::string_view name = names.substr(0, names.find(','));
        names.remove_prefix(std::min(names.size(), name.size() + 1));
        const auto* known = std::find_if(std::begin(known_calls), std::end(known_calls),
                                         [&](const auto& call) { return call.first == name; });
        if (known == std::end(known_calls)) {
            std::fprintf(stderr, "refuse_syscalls: no system call '%.*s' known here\n", static_cast<int>(name.size()),
                         name.data());
            return 2;
        }
        filter.push_back(sock_filter BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(known->second), 0, 1));
        filter.push_back(sock_filter BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM));
    }
    filter.push_back(sock_filter BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    // Without privileges, a filter needs no_new_privs; seccomp(2) is no prctl,
    // which may be among the refused.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) != 0) {
        std::perror("refuse_syscalls: seccomp");
        return 2;
    }
    execvp(argv[2], argv + 2);
    std::perror("refuse_syscalls: exec");
    return 127;
}
