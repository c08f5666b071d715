// How deep TinyXML's recursive parser would nest on a text, found without recursing.
#pragma once

// The deepest nesting of elements TinyXML 2.6 reaches while it parses the zero-terminated `text`
// (found as that parser would find it: comments, CDATA sections, declarations, quoted values,
// entities and UTF-8 sequences skip what they cover), or a number above `limit` as soon as the
// nesting passes it. Never less than the parser's own depth, so a text it accepts within a limit
// cannot overflow the parser's stack.
int xmlNestingDepth(const char* text, int limit);
