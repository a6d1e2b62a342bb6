#include "app/commandline.h"
#include "app/windowprogram.h"

#include <QStringList>

// The command line answers what needs no window itself, on QtCore and QtDBus alone; anything else becomes
// the window program, which loads the rest.
int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const app::StartChoice choice = app::chooseStart(arguments);
    if (choice == app::StartChoice::Window)
        return app::execWindowProgram(argc, argv);
    app::useQtEventDispatcher();
    return app::runCommandLine(argc, argv, choice, arguments);
}
