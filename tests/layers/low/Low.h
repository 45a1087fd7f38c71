#pragma once

// Points up: the check must refuse it.
#include "high/High.h"
