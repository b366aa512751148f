#pragma once

// The parts of an item that a user changes one at a time (each change one undo step).
enum class ItemField { Name, Description, Comments, Photo, Icon, Link };
