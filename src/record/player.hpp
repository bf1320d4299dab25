#pragma once
// The two players: they sit at the table of the rules, and the record keeps a value for each.

#include "rules/player.hpp"
