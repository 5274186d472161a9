// Resource numbers shared by the resource script and the code.
#pragma once

#define IDI_PELLOW 1
#define IDB_LOGO_BALL 101
#define IDB_LOGO_STAR 102
#define IDB_LOGO_DIAMOND 103
