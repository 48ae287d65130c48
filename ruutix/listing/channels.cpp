#include "ruutix/listing/channels.h"

#include <string.h>

#include "ruutix/listing/slot_tags.h"

namespace ruutix {

const char* const ChannelTable[kChannelPositions] = {
    "",
    // page 1
    "[yle1]", "[yle2]", "[mtv3]", "[nelonen]", "[subtv]",
    // page 2
    "[yleteema]", "[ylefst]", "[jim]", "[diggari]", "[tv7]",
    // page 3
    "[mtv3max]", "[subtvleffa]", "[mtv3fakta]", "[subtvjuniori]",
    // page 4
    "[mtv3ava]", "[mtv3sarja]", "[mtv3scifi]",
    // page 5
    "[tv1000]", "[tv1000action]", "[tv1000classic]", "[tv1000family]", "[tv1000nordic]",
    // page 6
    "[canal+first]", "[canal+hits]", "[canal+action]", "[canal+drama]", "[canal+comedy]",
    // page 7
    "[kino]", "[showtime]", "[tcm]", "[ticket1]", "[silver]",
    // page 8
    "[canal+hd]",
    // page 9
    "[urheilukanava]", "[urheilu+kanava]", "[eurosport]", "[eurosport2]", "[nasn]",
    // page 10
    "[viasatsport1]", "[viasatsport2]", "[viasatsport3]", "[viasatgolf]",
    // page 11
    "[canal+sport1]", "[canal+sport2]", "[canal+sportextra]", "[canal+sporthd]",
    // page 12
    "[discoveryscience]", "[animalplanet]", "[discoverychannel]", "[discoverycivilisation]",
    "[nationalgeographic]",
    // page 13
    "[viasatnaturecrime]", "[viasatexplorer]", "[viasathistory]", "[zonereality]",
    // page 14
    "[disneychannel]", "[toondisney]", "[playhousedisney]", "[svtbarnkanalen]",
    // page 15
    "[cartoon]", "[nickelodeon]", "[subtvjuniori_miksi]",
    // page 16
    "[bbcworld]", "[cnn]", "[bloomberg]", "[aljazeera]", "[france24]",
    // page 17
    "[svt1]", "[svt2]", "[tv3]", "[tv4]", "[tv6]",
    // page 18
    "[tv8]", "[svt24]", "[svteuropa]", "[svtbarnkanalen_miksi]", "[ztv]",
    // page 19
    "[kunskapskanalen]", "[tv4+]", "[tv400]", "[tv4film]", "[tv4fakta]",
    // page 20
    "[tv4komedi]", "[tv4sport]", "[tv4guld]",
    // page 21
    "[rai1]", "[rtl2]", "[deutsche]", "[rtltelevision]", "[tv5monde]",
    // page 22
    "[arte]", "[3sat]", "[sat1]", "[tvfinland]",
    // page 23
    "[bbcprime]", "[bbcworld]", "[bbcfood]",
    // page 24
    "[discoverytravel]", "[travelchannel]",
    // page 25
    "[mtvfinland]", "[mtveurope]", "[viva]", "[ztv_miksi]",
    // page 26
    "[playboy]", "[spice]", "[gaynetwork]",
    // page 27
    "[vox]", "[eentertainment]", "[star]",
};

const signed char kPageChannelCounts[kPageCount] = {5, 5, 4, 3, 5, 5, 5, 1, 5, 4, 4, 5, 4, 4,
                                                    3, 5, 5, 5, 5, 3, 5, 4, 3, 2, 4, 3, 3};

PagePlace PlaceOfPosition(int position) {
  // The walk of positions 1..109: a position belongs to the current page,
  // and the page moves on once the position reaches the page's end.
  int page_index = 0;
  int page_end = kPageChannelCounts[0];
  int first_of_page = 1;
  for (int p = 1; p < position; ++p) {
    if (p >= page_end) {
      ++page_index;
      first_of_page = p + 1;
      if (page_index < kPageCount) page_end += kPageChannelCounts[page_index];
    }
  }
  return PagePlace{page_index, position - first_of_page + 1};
}

int PositionOfTag(const char* tag) {
  for (int p = 1; p <= kLastPosition; ++p)
    if (strcmp(ChannelTable[p], tag) == 0) return p;
  return 0;
}

ChannelSelection SelectChannels(const char* layout, const SlotTags* tags) {
  ChannelSelection channels = {};
  for (int p = 1; p <= kLastPosition; ++p)
    channels.selected[p] = strstr(layout, ChannelTable[p]) != nullptr;
  if (tags)
    for (int p = kChannelPositions; p <= tags->LastSlot(); ++p)
      channels.selected[p] = strstr(layout, tags->Tag(p)) != nullptr;
  return channels;
}

}  // namespace ruutix
