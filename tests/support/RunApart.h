#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

// Runs program with args and waits for it: its exit status, -1 when it did
// not run. Forked from a thread of its own, doing nothing else, unlike
// QProcess: the thread sanitizer forgets what a thread did before it forks
// (or takes a vfork's child for this process), and the decode workers read
// what the test made before.
inline int RunApart(const QString& program, const QStringList& args) {
    std::vector<std::string> words{program.toStdString()};
    for (const QString& arg : args) words.push_back(arg.toStdString());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int status = -1;
    std::thread([&] {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int raw = 0;
        if (pid > 0 && ::waitpid(pid, &raw, 0) == pid && WIFEXITED(raw)) status = WEXITSTATUS(raw);
    }).join();
    return status;
}
