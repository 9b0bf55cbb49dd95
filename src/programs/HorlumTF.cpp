// Twinface: the desktop clock of Horalume that shows the date and the time.
#include "AddOnProgram.h"

int main(int argc, char** argv)
{
    return horalume::RunAddOn(horalume::AddOn::Twinface, argc, argv);
}
