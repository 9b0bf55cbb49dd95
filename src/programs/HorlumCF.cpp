// Calface: the desktop clock of Horalume that shows the date.
#include "programs/DesktopClockProgram.h"

int main(int argc, char** argv)
{
    return horalume::RunDesktopClock(horalume::AddOn::Calface, argc, argv);
}
