#include "DialogMakers.h"

void RegisterDialogs()
{
}
