#pragma once

// Where an item is in its life: lying free, under the player's pickup timer, held, or delivered.
enum class ItemStateEnum : int {
    None = 0,
    PickingUp = 1,
    Hold = 2,
    Done = 3,
};
