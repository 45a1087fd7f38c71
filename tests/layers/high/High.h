#pragma once

// Points down: allowed.
#include "low/Low.h"
#include <vector>
#include "Local.h"
