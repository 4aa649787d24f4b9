#include "shell/form1.h"
void TForm1::FormCloseQuery(TObject*, bool&) {}
