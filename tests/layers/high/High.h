#pragma once

// Points down: allowed.
#include <vector>
#include "Local.h"
#include "low/Low.h"
