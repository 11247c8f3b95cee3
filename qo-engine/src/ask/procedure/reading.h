// What the procedure reader (procreader.h), which makes a reading of a
// question by one capability (the reading is question/reading.h), works
// with: the doubts, the index (with the output the question asks for,
// index/asked_output.h, which the index reads of its documented questions
// too) and the pack.
//
// A reading works on the tokens of one question and on the shared,
// read-only index and pack; nothing keeps state between calls and nothing
// fails: whatever a question holds becomes a need, a doubt, an unplaced
// value or, in the end, an outcome code with a sentence.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/index/asked_output.h"
#include "ask/index/index.h"
#include "ask/question/reading.h"
#include "ask/tokens/tokens.h"
#include "qo/pack/pack.h"
#include "qo/pack/request.h"
