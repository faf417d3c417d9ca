#pragma once

class OdEdCommandContext;

namespace vycommands
{
// The block editor, as far as a scripted session needs it: BEDIT opens a session on a named
// block (a copy of it becomes the block the editor shows) and BCLOSE closes it, discarding the
// copy. The customizable-block service hears both and makes and erases its authoring entities.
int BEdit(OdEdCommandContext* context);
int BClose(OdEdCommandContext* context);
} // namespace vycommands
