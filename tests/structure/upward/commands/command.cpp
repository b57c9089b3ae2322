#include "command.h"
#include "app/window.h"
#include <app/window.h>
#include "../app/window.h"
#include "./../app/window.h"
#  include   "../tests/helper.h"
#include "../platform/control.h"
#include "moc_command.cpp"
#include <vector>
