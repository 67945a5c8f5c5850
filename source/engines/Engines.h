#pragma once

// The eleven compressor engines, in engine-index order.
#include "engines/BusResearch.h"
#include "engines/CleanCompressor.h"
#include "engines/MasteringResearch.h"
#include "engines/OptoCurrent.h"
#include "engines/PumpingResearch.h"
#include "engines/PunchResearch.h"
#include "engines/RXLResearch.h"
#include "engines/SmoothResearch.h"
#include "engines/UpwardResearch.h"
#include "engines/VariMuResearch.h"
#include "engines/VocalResearch.h"
