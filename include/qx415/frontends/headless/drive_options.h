#pragma once
// Drive options serve every front end now; kept for existing includes.
#include <qx415/machine/drive_options.h>
