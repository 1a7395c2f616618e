// Stands in for a program that holds a name on the session bus and has
// stopped answering (frozen, stopped in a debugger): it takes the name, says
// "ready" and stops itself.

#include <QCoreApplication>
#include <QDBusConnection>

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc < 2 || !QDBusConnection::sessionBus().registerService(QString::fromLocal8Bit(argv[1])))
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    std::raise(SIGSTOP);
    return 0;
}
