// Horaface: the desktop clock of Horalume that shows the time.
#include "programs/DesktopClockProgram.h"

int main(int argc, char** argv)
{
    return horalume::RunDesktopClock(horalume::AddOn::Horaface, argc, argv);
}
