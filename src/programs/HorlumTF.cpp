// Twinface: the desktop clock of Horalume that shows the date and the time.
#include "programs/DesktopClockProgram.h"

int main(int argc, char** argv)
{
    return horalume::RunDesktopClock(horalume::AddOn::Twinface, argc, argv);
}
