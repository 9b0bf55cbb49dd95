#pragma once
#include "platform/x11/Hints.h"
