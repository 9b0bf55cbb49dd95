// Calface: the desktop clock of Horalume that shows the date.
#include "AddOnProgram.h"

int main(int argc, char** argv)
{
    return horalume::RunAddOn(horalume::AddOn::Calface, argc, argv);
}
