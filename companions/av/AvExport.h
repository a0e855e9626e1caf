#pragma once
// The companions' exports: everything else in them is hidden.
#define QUORVEL_AV_API extern "C" __attribute__((visibility("default")))
