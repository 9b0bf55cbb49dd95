// Horaface: the desktop clock of Horalume that shows the time.
#include "AddOnProgram.h"

int main(int argc, char** argv)
{
    return horalume::RunAddOn(horalume::AddOn::Horaface, argc, argv);
}
