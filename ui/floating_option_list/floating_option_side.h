#pragma once
// The two columns of a floating option list, in this order.

enum class FloatingOptionSide { LEFT, RIGHT };
