#pragma once

// The eleven compressor engines, in engine-index order.
#include "engines/CleanCompressor.h"
#include "engines/OptoCurrent.h"
#include "engines/SmoothResearch.h"
#include "engines/PunchResearch.h"
#include "engines/BusResearch.h"
#include "engines/MasteringResearch.h"
#include "engines/PumpingResearch.h"
#include "engines/VocalResearch.h"
#include "engines/VariMuResearch.h"
#include "engines/UpwardResearch.h"
#include "engines/RXLResearch.h"
