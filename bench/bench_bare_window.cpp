// The peer of bench_startup: a bare Qt window of the program's size with a tab widget of six pages and a
// few controls on the first, shown; it prints when it has first been painted (see firstpaint.h).
#include "firstpaint.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::installFirstPaintProbe();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setFixedSize(340, 250);
    auto* tabs = new QTabWidget(&window);
    tabs->setGeometry(8, 8, 325, 235);
    auto* first = new QWidget;
    (new QPushButton(QStringLiteral("Start"), first))->setGeometry(130, 10, 70, 30);
    (new QLabel(QStringLiteral(" 00:00:00"), first))->setGeometry(10, 10, 106, 30);
    auto* list = new QComboBox(first);
    list->setEditable(true);
    list->setGeometry(62, 50, 180, 21);
    (new QLineEdit(QStringLiteral("60"), first))->setGeometry(278, 50, 30, 20);
    (new QPlainTextEdit(first))->setGeometry(10, 95, 297, 100);
    tabs->addTab(first, QStringLiteral("Timer 1"));
    for (const char* caption : {"Timer 2", "Reports", "Data", "Setup", "About"})
        tabs->addTab(new QWidget, QString::fromLatin1(caption));
    window.show();
    return QApplication::exec();
}
