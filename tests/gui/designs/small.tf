<Typeface>
  <Attribute Name="Height">8</Attribute>
  <Character Index="65"><Source X="0" Y="0" Width="4" Height="4"/><Outlay X="0" Y="0" Width="5" Height="8"/></Character>
  <Character Index="66"><Source X="4" Y="0" Width="4" Height="4"/><Outlay X="0" Y="0" Width="6" Height="8"/></Character>
</Typeface>
