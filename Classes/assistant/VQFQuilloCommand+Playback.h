#pragma once

#include "PlayerSDK/VQDPlaylistItem.h"

#include <functional>
#include <memory>
#include <vector>

class VQFQuilloCommand;

// What assistant commands do to playback, through the player coordinator. Main thread; each
// runs its completion exactly once.

// "PlaySongs": the resolved track list, spoken for, then played from its start.
void quilloPlaySongs(const std::shared_ptr<VQFQuilloCommand>& command, std::function<void()> completion);
// "DoPlayerCommand": play, stop, pause, resume, shuffle, repeat, skip and seek.
void quilloPlayerCommand(const std::shared_ptr<VQFQuilloCommand>& command, std::function<void()> completion);
// Plays one item of a page's list with the service the user asked for ("preferred_service").
void playPlaylistItemHonoringPreferredServiceValue(const std::shared_ptr<VQFQuilloCommand>& command,
                                                   const std::shared_ptr<VQDPlaylistItem>& item,
                                                   const std::vector<std::shared_ptr<VQDPlaylistItem>>& playlist,
                                                   std::function<void()> completion);
