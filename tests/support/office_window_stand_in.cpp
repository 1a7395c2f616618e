// Stands in for a window that the office shows its user as it starts (its
// document recovery, a question about its profile): a window titled as
// asked, until the user closes it.

#include <QApplication>
#include <QDialog>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QDialog window;
    window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    window.resize(320, 120);
    window.show();
    return application.exec();
}
