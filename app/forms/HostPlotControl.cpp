#include "app/forms/HostPlotControl.h"

#include "plot/control/iPlot.h"
#include "plot/objects/iPlotAxis.h"
#include "plot/objects/iPlotChannel.h"

void THostPlotControl::RemoveAllChannels() { m_plot.RemoveAllChannels(); }

int THostPlotControl::AddChannel() { return m_plot.AddChannel(); }

int THostPlotControl::ChannelCount() const { return m_plot.ChannelCount(); }

void THostPlotControl::SetChannelColor(int channel, TColor color) { m_plot.GetChannel(channel)->SetColor(color); }

void THostPlotControl::SetChannelTitleText(int channel, const std::string& text)
{
    m_plot.GetChannel(channel)->SetTitleText(text);
}

void THostPlotControl::ChannelAddXY(int channel, double x, double y) { m_plot.GetChannel(channel)->AddXY(x, y); }

void THostPlotControl::ClearAllData() { m_plot.ClearAllData(); }

int THostPlotControl::YAxisCount() const { return m_plot.YAxisCount(); }

void THostPlotControl::SetYAxisMin(int axis, double value) { m_plot.GetYAxis(axis)->SetMin(value); }

void THostPlotControl::SetYAxisSpan(int axis, double value) { m_plot.GetYAxis(axis)->SetSpan(value); }

std::string THostPlotControl::TitleText() const { return m_plot.TitleText(); }

void THostPlotControl::SetTitleText(const std::string& text) { m_plot.SetTitleText(text); }

// A plain flag of the control: setting it asks for no repaint.
void THostPlotControl::SetOptionSaveAllProperties(bool value) { m_plot.SetOptionSaveAllProperties(value); }

void THostPlotControl::SavePropertiesToFile(const std::string& fileName) { m_plot.SavePropertiesToFile(fileName); }

// The file holds the plot's place as it was when saved (all properties are saved), in a
// window that may have had another size: the plot keeps its place on the page instead.
void THostPlotControl::LoadPropertiesFromFile(const std::string& fileName)
{
    const TRect place = m_plot.BoundsRect();
    const TAlign align = m_plot.Align();
    const TAnchors anchors = m_plot.Anchors();
    struct KeepPlace {
        TiPlot& plot;
        TRect place;
        TAlign align;
        TAnchors anchors;
        ~KeepPlace()
        {
            plot.SetAlign(align);
            plot.SetBounds(place.Left, place.Top, place.Width(), place.Height());
            plot.SetAnchors(anchors);
        }
    } keep{m_plot, place, align, anchors};
    m_plot.LoadPropertiesFromFile(fileName);
}
