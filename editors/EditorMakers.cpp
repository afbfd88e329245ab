#include "EditorMakers.h"

void RegisterEditors()
{
}
