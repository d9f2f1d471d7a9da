#pragma once

namespace pluxo {

// Registers LevelPieceCreator, CirclePieceCreator and CubePieceCreator with their fields.
void RegisterLevelAuthoringComponents();

}  // namespace pluxo
